#pragma once
#include <string>

#include "Core/Cost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class TuningMenuWheels;

// One wheel set in the wheel menu's list.
class WheelUI : public engine::Component {
public:
    engine::Ref<TuningMenuWheels> tuningMenuWheels;
    std::string wheelName = "WHEEL";
    // The owned mark and the hover frame.
    engine::Ref<engine::GameObject> objectBoughtImage, frameImage;

    // The customization price under the id's price key; throws when the price table lacks it.
    Cost cost() const;
    // The row's button: the equip sound, then the menu previews the part.
    void OnClick();
};
