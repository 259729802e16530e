#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Car/CarPaintDecalItem.h"
#include "Car/FontItem.h"
#include "engine/core/Json.h"
#include "engine/math/Vector2.h"

// The paint and sticker catalogue (data asset "CarPaintDB"): slider limits, stickers and fonts.
class CarPaintDB {
public:
    // (minimum, maximum) of the paint menus' sliders and of the text stickers' character spacing.
    engine::Vector2 metallicLimit{0, 1};
    engine::Vector2 smoothnessLimit{0.25f, 1};
    engine::Vector2 glassAlphaLimit{0, 1};
    engine::Vector2 neonAlphaLimit{0, 1};
    engine::Vector2 textChacterLimit{-20, 150};
    // Width and height of the texture stickers are painted into.
    std::pair<int, int> decalSize{1024, 1024};
    std::vector<CarPaintDecalItem> decalItems;
    std::vector<FontItem> fonts;

    static constexpr const char* _Metallic = "_Metallic";
    static constexpr const char* _Smoothness = "_Glossiness";
    static constexpr const char* _MainColor = "_Color";

    // Loaded on first use; none when the asset is missing.
    static CarPaintDB* Instance();
    // Forgets the loaded asset; the next use loads it again.
    static void ResetInstance();

    // The first sticker with that id; throws std::runtime_error "FindStickerDataById: <id>".
    const CarPaintDecalItem& FindStickerDataById(const std::string& id) const;
    // The first font with that id; throws std::runtime_error "FindFontDataById: <id>".
    const FontItem& FindFontDataById(const std::string& id) const;
    // ... and its position in fonts.
    const FontItem& FindFontDataById(const std::string& id, int& index) const;
};

void from_json(const engine::Json& j, CarPaintDB& db);
