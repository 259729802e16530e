#include "Car/WheelUI.h"

#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuWheels.h"

// The name alone decides the price, so no menu need be set.
Cost WheelUI::cost() const {
    return TuningMenuWheels::PartCost(wheelName);
}

void WheelUI::OnClick() {
    MenuHelpers::Play(ClipType::CustomizationEquip);
    if (tuningMenuWheels) tuningMenuWheels->OnClickAnyWheel(wheelName);
}
