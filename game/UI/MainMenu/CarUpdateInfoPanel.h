#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The figures of the car being tuned, with the gain of the stage under the cursor, shown by the
// upgrade menus.
class CarUpdateInfoPanel : public SingletonComponent<CarUpdateInfoPanel> {
public:
    engine::Ref<engine::ui::Text> carInfoText;
    // The gains of the stage under the cursor; 0 for none.
    int extraSpeed = 0;
    int extraTorque = 0;
    int extraBrakes = 0;
    float lessShiftTime = 0;

    // Writes the shown car's figures; nothing before the game was started or while the garage
    // screen has no tuned car.
    void UpdateText();
    void ResetExtras();
};
