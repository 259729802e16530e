/*
 * Keeps one row under the cursor and lets it drive the buttons, the frames and the look of the
 * car. Opening the menu, clicking a row, buying and selecting all end in HoverDrivetrainButton,
 * which finds the row again by name and redraws from the car's record. The record therefore has to
 * be changed before that call, as OnPurchase and OnClickSelectButton do. Buying runs from
 * OnClickBuyButton through SendPurchase to OnPurchase.
 */
#include "UI/MainMenu/TuningMenuDrivetrain.h"

#include "Car/CarCustomizationApplier.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/GarageScreen.h"
#include "engine/ui/RectTransform.h"

namespace ext = SaveSystemExtensions;

namespace {
const ext::CarList& Cars() {
    return SaveSystem::PlayerData()->Cars();
}
}  // namespace

void TuningMenuDrivetrain::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    hoveredDrivetrain.reset();
    // The list is put at a fixed position first; the snap below then centres the active type,
    // provided it has a row and scrollRectEnsureVisible is set.
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(1);
    MoveActionButtons(actionButtonsOffset);
    HoverDrivetrainButton(ext::GetActiveDrivetrainOfSpecificCar(Record()), true);
    GarageScreen& garage = Garage();
    TakeOver(garage.buyButtonExtraActions, [this] { OnClickBuyButton(); });
    TakeOver(garage.selectButtonExtraActions, [this] { OnClickSelectButton(); });
}

void TuningMenuDrivetrain::HoverDrivetrainButton(const std::string& typeName, bool snap) {
    hoveredDrivetrain.reset();
    for (auto& row : drivetrains)
        if (row && row->TypeName() == typeName) {
            hoveredDrivetrain = row;
            break;
        }
    if (snap && hoveredDrivetrain && scrollRectEnsureVisible)
        scrollRectEnsureVisible->CenterOnItem(engine::ui::RectTransform::Of(hoveredDrivetrain->gameObject()));
    const auto& record = Record();
    for (auto& row : drivetrains) {
        if (!row) continue;
        // With nothing hovered no row equals the cursor, so each frame is switched off.
        if (row->selectedFrame) row->selectedFrame->SetActive(row == hoveredDrivetrain);
        if (row->objectBoughtImage)
            row->objectBoughtImage->SetActive(
                ext::CheckDrivetrainIsPurchasedOnSpecificCar(record, row->TypeName()));
    }
    UpdateActionButtons();
    if (!hoveredDrivetrain) return;
    if (CarCustomizationApplier* applier = Applier()) applier->ApplyDrivetrain(hoveredDrivetrain->TypeName());
}

void TuningMenuDrivetrain::UpdateActionButtons() {
    if (!hoveredDrivetrain) return;
    const auto& record = Record();
    const std::string name = hoveredDrivetrain->TypeName();
    const bool owned = ext::CheckDrivetrainIsPurchasedOnSpecificCar(record, name);
    // Three cases: owned and active gives true, true and no cost; owned but not active gives true,
    // false and no cost; not owned gives false, false and the row's cost.
    ShowPartButtons(owned, owned && ext::GetActiveDrivetrainOfSpecificCar(record) == name,
                    owned ? std::nullopt : std::optional<Cost>(hoveredDrivetrain->cost()), false);
}

void TuningMenuDrivetrain::OnClickAnyDrivetrainButton(VehicleController::WheelType type) {
    HoverDrivetrainButton(std::string(EnumName(type).value_or("")), false);
}

void TuningMenuDrivetrain::OnClickBuyButton() {
    if (!hoveredDrivetrain) return;
    SendPurchase(hoveredDrivetrain->cost(), [this](bool isSuccess) { OnPurchase(isSuccess); });
}

void TuningMenuDrivetrain::OnPurchase(bool isSuccess) {
    if (!isSuccess || !hoveredDrivetrain) return;
    const std::string carId = RecordId();
    const std::string name = hoveredDrivetrain->TypeName();
    // A bought type is also made the active one, so hovering it again below finds it owned and
    // active.
    ext::UnlockDrivetrainForCar(Cars(), carId, name);
    ext::ActivateDrivetrainForCar(Cars(), carId, name);
    HoverDrivetrainButton(name, false);
    PluginCenter::Send(AnalyticsEvents::CustomizationDrivetrainPurchased(carId, name));
}

void TuningMenuDrivetrain::OnClickSelectButton() {
    if (!hoveredDrivetrain) return;
    const std::string name = hoveredDrivetrain->TypeName();
    ext::ActivateDrivetrainForCar(Cars(), RecordId(), name);
    HoverDrivetrainButton(name, false);
}

void TuningMenuDrivetrain::OnMenuClose() {
    isOpen = false;
    HidePartButtons(false);
    // Passes the opening's offset with both signs turned: (0, 154) on opening becomes (0, -154)
    // here.
    MoveActionButtons({-actionButtonsOffset.x, -actionButtonsOffset.y});
}
