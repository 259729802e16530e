#pragma once
#include <string>
#include <vector>

#include "Car/DrivetrainUI.h"
#include "UI/MainMenu/TuningMenuBase.h"
#include "Utilities/ScrollRectEnsureVisible.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ScrollRect.h"

// The drive types of the car being tuned: the one under the cursor is previewed, one not owned can
// be bought, an owned one selected.
class TuningMenuDrivetrain : public TuningMenuBase {
public:
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<ScrollRectEnsureVisible> scrollRectEnsureVisible;
    engine::Vector2 actionButtonsOffset{0, 154};
    std::vector<engine::Ref<DrivetrainUI>> drivetrains;
    engine::Ref<DrivetrainUI> hoveredDrivetrain;

    void OnMenuShow() override;
    void OnMenuClose() override;
    // Puts the cursor on the type's row (centring the list with snap) and previews it; a name
    // without a row hovers nothing, leaves the buttons and previews nothing.
    void HoverDrivetrainButton(const std::string& typeName, bool snap);
    void UpdateActionButtons();
    void OnClickAnyDrivetrainButton(VehicleController::WheelType type);
    void OnClickBuyButton();
    void OnPurchase(bool isSuccess);
    void OnClickSelectButton();

    // The customization price "Drivetrain" followed by the type's name.
    static Cost DrivetrainCost(const std::string& typeName) {
        return CustomizationPrice("Drivetrain" + typeName);
    }
};
