/*
 * Keeps a renderer's material slots in three lists of equal length: the materials, whether each
 * one is the renderer's own, and an optional property block per slot. Shared materials are cloned
 * when materials() or material() first asks for own ones, so editing the result leaves other users
 * of the original untouched. The Drawn methods look up a slot's values by name.
 */
#include "engine/render/Renderer.h"

#include <stdexcept>

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
    // Blocks belong to slots, not materials: those of the remaining slots survive a new list, and
    // going from 3 slots to 2 drops the third.
    blocks_.resize(materials_.size());
    ++revision_;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // With no slot yet, the list setter creates one in all three lists together.
    if (materials_.empty()) {
        SetSharedMaterials({std::move(material)});
        return;
    }
    materials_[0] = std::move(material);
    // Clears the mark so that the next materials() call clones the new material instead of handing
    // out the shared one.
    owned_[0] = false;
    ++revision_;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    bool changed = false;
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Own materials are passed over, so repeated calls return the same clones; an empty slot
        // stays empty.
        if (owned_[i] || !materials_[i]) continue;
        materials_[i] = std::make_shared<Material>(*materials_[i], materials_[i]->name() + " (Instance)");
        owned_[i] = true;
        changed = true;
    }
    if (changed) ++revision_;
    return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // The given materials count as the renderer's own at once, so materials() hands them out
    // without cloning.
    owned_.assign(materials_.size(), true);
    blocks_.resize(materials_.size());
    ++revision_;
}

std::shared_ptr<Material> Renderer::material() {
    // Clones the materials of every shared slot, not just the first.
    const auto& own = materials();
    return own.empty() ? nullptr : own[0];
}

bool Renderer::ownsMaterial(int index) const {
    return index >= 0 && static_cast<size_t>(index) < owned_.size() && owned_[static_cast<size_t>(index)];
}

void Renderer::CheckSlot(int materialIndex, const char* operation) const {
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= materials_.size())
        throw std::out_of_range(std::string("Renderer.") + operation + ": material index " +
                                std::to_string(materialIndex) + " is out of range (" +
                                std::to_string(materials_.size()) + " slots) on " + name());
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& properties, int materialIndex) const {
    CheckSlot(materialIndex, "GetPropertyBlock");
    const auto& block = blocks_[static_cast<size_t>(materialIndex)];
    // The caller's block is overwritten as a whole; values it held before do not remain.
    if (block)
        properties = *block;
    else
        properties.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& properties, int materialIndex) {
    CheckSlot(materialIndex, "SetPropertyBlock");
    auto& block = blocks_[static_cast<size_t>(materialIndex)];
    // An empty block removes the slot's override, so HasPropertyBlock then answers false.
    if (properties.isEmpty())
        block.reset();
    else
        block = properties;
    ++revision_;
}

// Unlike the get and set methods, an index outside the slots answers false instead of throwing.
bool Renderer::HasPropertyBlock(int materialIndex) const {
    return materialIndex >= 0 && static_cast<size_t>(materialIndex) < blocks_.size() &&
           blocks_[static_cast<size_t>(materialIndex)].has_value();
}

std::optional<Color> Renderer::DrawnColor(int materialIndex, const std::string& name) const {
    return Drawn<Color>(materialIndex, "DrawnColor",
                        [&](const MaterialProperties& p) { return p.FindColor(name); });
}

std::optional<float> Renderer::DrawnFloat(int materialIndex, const std::string& name) const {
    return Drawn<float>(materialIndex, "DrawnFloat",
                        [&](const MaterialProperties& p) { return p.FindFloat(name); });
}

std::shared_ptr<Texture> Renderer::DrawnTexture(int materialIndex, const std::string& name) const {
    auto found = Drawn<std::shared_ptr<Texture>>(
        materialIndex, "DrawnTexture",
        [&](const MaterialProperties& p) -> std::optional<std::shared_ptr<Texture>> {
            // A texture stored as none counts as found, which an empty optional would not; both
            // reach the caller as null.
            if (!p.HasTexture(name)) return std::nullopt;
            return p.FindTexture(name);
        });
    return found.value_or(nullptr);
}

}  // namespace engine
