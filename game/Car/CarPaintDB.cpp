/*
 * Loads the paint and sticker catalogue once per run and answers lookups by id. Instance fills a
 * run-local cache on demand, and loading runs the JSON readers here, which also fetch each
 * sticker's picture and each font. Lookups scan the lists in order, so the first of two equal ids
 * wins, and they hand out references into the catalogue.
 */
#include "Car/CarPaintDB.h"

#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/core/RuntimeLocal.h"

namespace {

// Loaded at the first use in a run.
const engine::RuntimeLocal<std::shared_ptr<CarPaintDB>> instance;

// Returns the slot itself by reference, so Instance can fill it and ResetInstance can empty it.
std::shared_ptr<CarPaintDB>& Cached() {
    return instance.get();
}

// Falls back per component: for textChacterLimit, {"y": 200} gives (-20, 200).
engine::Vector2 ReadPair(const engine::Json& j, const char* key, engine::Vector2 fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    return {v.value("x", fallback.x), v.value("y", fallback.y)};
}

}  // namespace

void from_json(const engine::Json& j, CarPaintDecalItem& item) {
    item.id = j.value("id", item.id);
    // Stored as a number here; an absent key means 0, the Sprite kind.
    item.carPaintUIItemType = static_cast<CarPaintUIItemType>(j.value("carPaintUIItemType", 0));
    if (auto path = j.value("sprite", std::string()); !path.empty())
        item.sprite = engine::ui::LoadSprite(path);
    item.selectSetColorWhite = j.value("selectSetColorWhite", item.selectSetColorWhite);
}

void from_json(const engine::Json& j, FontItem& item) {
    item.id = j.value("id", item.id);
    // Read directly: this runs inside the catalogue's own load, which holds the resource cache.
    if (auto path = j.value("font", std::string()); !path.empty())
        if (auto font = engine::Resources::LoadJson(path))
            item.font = std::make_shared<engine::ui::Font>(font->get<engine::ui::Font>());
}

void from_json(const engine::Json& j, CarPaintDB& db) {
    db.metallicLimit = ReadPair(j, "metallicLimit", db.metallicLimit);
    db.smoothnessLimit = ReadPair(j, "smoothnessLimit", db.smoothnessLimit);
    db.glassAlphaLimit = ReadPair(j, "glassAlphaLimit", db.glassAlphaLimit);
    db.neonAlphaLimit = ReadPair(j, "neonAlphaLimit", db.neonAlphaLimit);
    db.textChacterLimit = ReadPair(j, "textChacterLimit", db.textChacterLimit);
    if (j.contains("decalSize")) {
        const auto& size = j.at("decalSize");
        db.decalSize = {size.value("x", db.decalSize.first), size.value("y", db.decalSize.second)};
    }
    // Unlike the limits above, absent lists become empty and do not keep their earlier content.
    db.decalItems = j.value("decalItems", std::vector<CarPaintDecalItem>());
    db.fonts = j.value("fonts", std::vector<FontItem>());
}

CarPaintDB* CarPaintDB::Instance() {
    auto& instance = Cached();
    // A failed load leaves the slot empty, so the next call tries again.
    if (!instance) instance = engine::Resources::Load<CarPaintDB>("CarPaintDB");
    return instance.get();
}

void CarPaintDB::ResetInstance() {
    // Drops the cache's ownership, so pointers from Instance and references from the lookups must
    // not be kept across this call.
    Cached().reset();
}

const CarPaintDecalItem& CarPaintDB::FindStickerDataById(const std::string& id) const {
    for (const auto& item : decalItems)
        if (item.id == id) return item;
    throw std::runtime_error("FindStickerDataById: " + id);
}

const FontItem& CarPaintDB::FindFontDataById(const std::string& id) const {
    // The overload below does the search; the position is thrown away.
    int ignored = 0;
    return FindFontDataById(id, ignored);
}

const FontItem& CarPaintDB::FindFontDataById(const std::string& id, int& index) const {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].id == id) {
            // Written only on a match; when the lookup throws, the caller's index is unchanged.
            index = static_cast<int>(i);
            return fonts[i];
        }
    throw std::runtime_error("FindFontDataById: " + id);
}
