#pragma once
#include <string>

#include "Car/CarPaintUIItemType.h"
#include "engine/core/Json.h"

// One sticker of the paint and sticker catalogue.
class CarPaintDecalItem {
public:
    std::string id = "s";
    CarPaintUIItemType carPaintUIItemType = CarPaintUIItemType::Sprite;
    // Resource path of the sticker's picture (for the text entry, its button picture).
    std::string sprite;
    bool selectSetColorWhite = false;
};

void from_json(const engine::Json& j, CarPaintDecalItem& item);
