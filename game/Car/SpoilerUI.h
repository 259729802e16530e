#pragma once
#include <string>

#include "Core/Cost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class TuningMenuSpoilers;

// One spoiler in the spoiler menu's list.
class SpoilerUI : public engine::Component {
public:
    engine::Ref<TuningMenuSpoilers> tuningMenuSpoilers;
    std::string spoilerName = "SPOILER";
    // The owned mark and the hover frame.
    engine::Ref<engine::GameObject> objectBoughtImage, frameImage;

    // The customization price under the id's price key; throws when the price table lacks it.
    Cost cost() const;
    // The row's button: the equip sound, then the menu previews the part.
    void OnClick();
};
