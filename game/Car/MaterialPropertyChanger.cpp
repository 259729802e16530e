/*
 * Keeps one property block per renderer and material slot in the cache, changes it there and hands
 * it to the renderer again after each write. Colour and float writes start a new entry from the
 * block the renderer already has, so its other values are not lost. The picker overloads repeat
 * the single-slot write for each picked index. Lookups first drop entries whose renderer is gone,
 * and a scene load empties the whole cache.
 */
#include "Car/MaterialPropertyChanger.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

MaterialPropertyChanger& MaterialPropertyChanger::Get() {
    if (auto* instance = Instance()) return *instance;
    // One may be waiting for its wake-up inside a template build.
    if (auto* waiting = engine::FindObjectOfType<MaterialPropertyChanger>(true)) return *waiting;
    auto& object = engine::SceneManager::DontDestroyOnLoadScene().CreateObject("MaterialPropertyChanger");
    auto& changer = object.AddComponent<MaterialPropertyChanger>();
    changer.isDontDestroyOnLoad = true;
    return changer;
}

void MaterialPropertyChanger::Start() {
    // The callback captures this object, so OnDestroy has to remove it under the same key.
    engine::SceneManager::sceneLoaded.Add(this,
                                          [this](engine::Scene&, engine::LoadSceneMode) { ResetCache(); });
}

void MaterialPropertyChanger::OnDestroy() {
    engine::SceneManager::sceneLoaded.Remove(this);
}

void MaterialPropertyChanger::DropStaleEntries() {
    // Going from the back keeps the indexes right, since an erase only shifts entries already
    // checked. With 3 entries it visits 2, 1, 0, and with none the loop does not run.
    for (size_t i = cache.size(); i-- > 0;)
        if (!cache[i].renderer) cache.erase(cache.begin() + static_cast<long>(i));
}

// The result points into the cache vector, and any later lookup or insertion can move or erase
// entries, so use it at once and do not store it.
MaterialPropertyChanger::PropertyInfo* MaterialPropertyChanger::FindEntry(engine::Renderer* renderer,
                                                                          int materialIndex) {
    DropStaleEntries();
    for (auto& entry : cache)
        if (entry.renderer.get() == renderer && entry.materialIndex == materialIndex) return &entry;
    return nullptr;
}

MaterialPropertyChanger::PropertyInfo& MaterialPropertyChanger::FindOrCreate(engine::Renderer* renderer,
                                                                             int materialIndex,
                                                                             const std::string& property) {
    // The property name serves only the error text below; entries are told apart by renderer and
    // slot alone.
    if (auto* entry = FindEntry(renderer, materialIndex)) return *entry;
    PropertyInfo entry;
    entry.renderer = renderer;
    entry.materialIndex = materialIndex;
    try {
        // Values set on the renderer elsewhere survive.
        renderer->GetPropertyBlock(entry.materialPropertyBlock, materialIndex);
    } catch (const std::out_of_range&) {
        // The entry is cached even after this error, so later writes to the same slot find it and
        // do not log again until it is dropped.
        engine::Log::Error("MaterialPropertyBlock index " + std::to_string(materialIndex) +
                           " is out of range __ " + renderer->name() + " __ " +
                           renderer->gameObject().name() + " __ " + property);
    }
    cache.push_back(std::move(entry));
    return cache.back();
}

void MaterialPropertyChanger::Apply(PropertyInfo& entry) {
    // An index outside the renderer's slots stops here: with 2 slots only 0 and 1 pass. The value
    // stays in the cached block, where GetColor can still read it. The renderer is used unchecked,
    // as the setters have already turned away a null one.
    if (entry.materialIndex < 0 || entry.materialIndex >= entry.renderer->materialCount()) return;
    entry.renderer->SetPropertyBlock(entry.materialPropertyBlock, entry.materialIndex);
}

void MaterialPropertyChanger::SetColor(MaterialPickerForRenderer& picker, const std::string& property,
                                       engine::Color color) {
    if (!picker.renderer) return;
    for (int index : picker.materialIndexes) SetColor(picker.renderer.get(), index, property, color);
}

void MaterialPropertyChanger::SetFloat(MaterialPickerForRenderer& picker, const std::string& property,
                                       float value) {
    if (!picker.renderer) return;
    for (int index : picker.materialIndexes) SetFloat(picker.renderer.get(), index, property, value);
}

void MaterialPropertyChanger::SetColor(engine::Renderer* renderer, int materialIndex,
                                       const std::string& property, engine::Color color) {
    if (!renderer) return;
    auto& entry = FindOrCreate(renderer, materialIndex, property);
    entry.materialPropertyBlock.SetColor(property, color);
    Apply(entry);
}

void MaterialPropertyChanger::SetFloat(engine::Renderer* renderer, int materialIndex,
                                       const std::string& property, float value) {
    if (!renderer) return;
    auto& entry = FindOrCreate(renderer, materialIndex, property);
    entry.materialPropertyBlock.SetFloat(property, value);
    Apply(entry);
}

engine::Color MaterialPropertyChanger::GetColor(engine::Renderer* renderer, int materialIndex,
                                                const std::string& property) {
    if (!renderer) return engine::Color::clear();
    // Reading is not free of side effects: it adds a cache entry for a slot not seen before.
    return FindOrCreate(renderer, materialIndex, property).materialPropertyBlock.GetColor(property);
}

void MaterialPropertyChanger::SetTexture(engine::Renderer* renderer, int materialIndex,
                                         const std::string& property,
                                         std::shared_ptr<engine::Texture> texture) {
    if (!renderer) return;
    PropertyInfo* entry = FindEntry(renderer, materialIndex);
    if (!entry) {
        // Taking a texture off a slot that has no entry needs no work, so no entry is made for it.
        if (!texture) return;
        entry = &FindOrCreate(renderer, materialIndex, property);
    }
    // The block is emptied and refilled from the recorded textures. A null texture stays in the
    // record but is skipped by the loop, which is how a texture set earlier is taken off the slot.
    entry->materialPropertyBlock.Clear();
    entry->textures[property] = std::move(texture);
    for (const auto& [name, recorded] : entry->textures)
        if (recorded) entry->materialPropertyBlock.SetTexture(name, recorded);
    Apply(*entry);
}
