#pragma once
#include <string>

#include "Car/CarPaintUIItemType.h"
#include "Core/Cost.h"
#include "engine/core/Json.h"
#include "engine/ui/Sprite.h"

// One sticker of the paint and sticker catalogue.
class CarPaintDecalItem {
public:
    std::string id = "s";
    CarPaintUIItemType carPaintUIItemType = CarPaintUIItemType::Sprite;
    // The sticker's picture (for the text entry, its button picture); none when the row names no
    // picture the resources hold.
    engine::ui::SpriteHandle sprite;
    bool selectSetColorWhite = false;

    // The price of putting the sticker on a car: the entry "Decal_" and the id of the customization
    // price table; throws the table's key-not-found error when it lacks one.
    Cost cost() const;
};

void from_json(const engine::Json& j, CarPaintDecalItem& item);
