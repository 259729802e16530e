/*
 * Prices a drive-type row by its type's name and passes a click on to the menu; the sound plays
 * even without a menu.
 */
#include "Car/DrivetrainUI.h"

#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuDrivetrain.h"

std::string DrivetrainUI::TypeName() const {
    return std::string(EnumName(drivetrain).value_or(""));
}

Cost DrivetrainUI::cost() const {
    return TuningMenuDrivetrain::DrivetrainCost(TypeName());
}

void DrivetrainUI::OnClick() {
    MenuHelpers::Play(ClipType::CustomizationEquip);
    if (tuningMenuDrivetrain) tuningMenuDrivetrain->OnClickAnyDrivetrainButton(drivetrain);
}
