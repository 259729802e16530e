/*
 * Drives the wheel menu, where hoveredWheel decides what the frames, the action buttons and the
 * preview show. Opening hovers the fitted set, loads camber and colour and takes over the garage's
 * buttons; a row click, purchase, video reward or fitting then goes through HoverWheelButton. A
 * fitted set is written to the player's cars at once. Camber and rim colour act on the car as they
 * change, but reach the record only in OnMenuClose.
 */
#include "UI/MainMenu/TuningMenuWheels.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarDefaultSettingsManager.h"
#include "MainMenu/MainMenuCameraAligner.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/GarageScreen.h"

namespace ext = SaveSystemExtensions;
using Camera = MainMenuCameraAligner::CameraPosition;

namespace {
const ext::CarList& Cars() {
    return SaveSystem::PlayerData()->Cars();
}
void MoveCamera(Camera position, bool force) {
    if (auto* camera = MainMenuCameraAligner::Instance()) camera->ChangeCameraSmoothly(position, force);
}
}  // namespace

// Called from Awake and again at each opening; the flag stops a second round of listeners, which
// would apply each change twice. The callbacks test their reference to the menu before they use
// it.
void TuningMenuWheels::Subscribe() {
    if (subscribed) return;
    engine::Ref<TuningMenuWheels> self(this);
    if (colorPicker)
        colorPicker->onChanged.Add(this, [self](engine::Color color) {
            if (self) self->OnChangedColorPicker(color);
        });
    if (frontCamberSlider)
        frontCamberSlider->onValueChanged.AddListener(this, [self](float value) {
            if (self) self->OnChangedFrontCamberSlider(value);
        });
    if (rearCamberSlider)
        rearCamberSlider->onValueChanged.AddListener(this, [self](float value) {
            if (self) self->OnChangedRearCamberSlider(value);
        });
    subscribed = true;
}

void TuningMenuWheels::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    hoveredWheel.reset();
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(1);
    MoveActionButtons(actionButtonsOffset);
    Subscribe();
    const auto& record = Record();
    HoverWheelButton(ext::GetActiveWheelOfSpecificCar(record), true);
    // Records written before the camber existed take the car's factory camber.
    const auto factory = [&] { return CarDefaultSettingsManager::Instance()->Find(RecordId()); };
    // Set without an event, so loading the two sliders does not send the car a new front camber
    // paired with the old rear one.
    frontCamberSlider->SetValueWithoutNotify(record->FCamber() ? *record->FCamber() : factory().frontCamber);
    rearCamberSlider->SetValueWithoutNotify(record->RCamber() ? *record->RCamber() : factory().rearCamber);
    colorPicker->SetColor(record->WheelColor()->Color(), true);
    MoveCamera(Camera::Wheel, false);
    GarageScreen& garage = Garage();
    TakeOver(garage.buyButtonExtraActions, [this] { OnClickBuyButton(); });
    TakeOver(garage.watchVideoButtonExtraActions, [this] { OnClickWatchVideoButton(); });
    TakeOver(garage.selectButtonExtraActions, [this] { OnClickSelectButton(); });
}

// The hovered row must be settled before the centring, the frames and the buttons, which all read
// it. Ownership is read from the record on each call, so a hover after an unlock turns on the
// bought mark and drops the price.
void TuningMenuWheels::HoverWheelButton(const std::string& wheelId, bool snap) {
    hoveredWheel.reset();
    for (auto& row : wheels)
        if (row && row->wheelName == wheelId) {
            hoveredWheel = row;
            break;
        }
    if (snap && hoveredWheel && scrollRectEnsureVisible)
        scrollRectEnsureVisible->CenterOnItem(engine::ui::RectTransform::Of(hoveredWheel->gameObject()));
    const auto& record = Record();
    for (auto& row : wheels) {
        if (!row) continue;
        if (row->frameImage) row->frameImage->SetActive(row == hoveredWheel);
        if (row->objectBoughtImage)
            row->objectBoughtImage->SetActive(
                ext::CheckWheelIsPurchasedOnSpecificCar(record, row->wheelName));
    }
    UpdateActionButtons();
    // An unknown id leaves the wheels on the car as they are. The spoiler menu differs here: it
    // applies the id even without a row, since a car can go without a spoiler.
    if (!hoveredWheel) return;
    if (CarCustomizationApplier* applier = Applier())
        applier->ApplyWheel(hoveredWheel->wheelName, colorPicker->currentColor);
}

void TuningMenuWheels::UpdateActionButtons() {
    // Without a hovered set there is nothing to buy, watch for or fit, so the buttons are hidden.
    if (!hoveredWheel) {
        HidePartButtons(false);
        return;
    }
    const auto& record = Record();
    const std::string& id = hoveredWheel->wheelName;
    // Ownership is per car: a set bought for another car still shows its price here. The fitted
    // state also requires ownership.
    const bool owned = ext::CheckWheelIsPurchasedOnSpecificCar(record, id);
    ShowPartButtons(owned, owned && ext::GetActiveWheelOfSpecificCar(record) == id,
                    owned ? std::nullopt : std::optional<Cost>(hoveredWheel->cost()), true);
}

void TuningMenuWheels::OnClickAnyWheel(const std::string& wheelId) {
    HoverWheelButton(wheelId, false);
}

void TuningMenuWheels::OnClickBuyButton() {
    if (!hoveredWheel) return;
    SendPurchase(hoveredWheel->cost(), [this](bool isSuccess) { OnPurchase(isSuccess); });
}

void TuningMenuWheels::OnPurchase(bool isSuccess) {
    // A failed payment changes nothing: no unlock, no fitting and no analytics event.
    if (!isSuccess || !hoveredWheel) return;
    const std::string id = hoveredWheel->wheelName;
    Obtain(id);
    PluginCenter::Send(AnalyticsEvents::CustomizationWheelPurchased(RecordId(), id));
}

void TuningMenuWheels::OnClickWatchVideoButton() {
    if (!hoveredWheel) return;
    // The id is stored in the callback, so the set hovered at the click is the one unlocked when
    // the reward arrives.
    WatchVideo([this, id = hoveredWheel->wheelName] { Obtain(id); });
}

void TuningMenuWheels::Obtain(const std::string& wheelId) {
    // Unlock, then fit, then hover: the hover redraws from the record, and before the two writes
    // it would still offer the set for sale.
    const std::string carId = RecordId();
    ext::UnlockWheelForCar(Cars(), carId, wheelId);
    ext::ActivateWheelForCar(Cars(), carId, wheelId);
    HoverWheelButton(wheelId, false);
    MenuHelpers::CountMission(DailyMissionsManager::MissionType::ChangeWheelOfYourCar);
}

void TuningMenuWheels::OnClickSelectButton() {
    if (!hoveredWheel) return;
    // Copied first, because HoverWheelButton resets hoveredWheel before it searches for the id.
    const std::string id = hoveredWheel->wheelName;
    ext::ActivateWheelForCar(Cars(), RecordId(), id);
    HoverWheelButton(id, false);
    MenuHelpers::CountMission(DailyMissionsManager::MissionType::ChangeWheelOfYourCar);
}

void TuningMenuWheels::OnChangedColorPicker(engine::Color color) {
    // The colour is previewed on the hovered set, which need not be the fitted one or even owned.
    if (!hoveredWheel) return;
    if (CarCustomizationApplier* applier = Applier()) applier->ApplyWheel(hoveredWheel->wheelName, color);
}

// The new value is not used: both axles are applied together, so UpdateCambers reads the two
// sliders itself.
void TuningMenuWheels::OnChangedFrontCamberSlider(float) {
    UpdateCambers();
}
void TuningMenuWheels::OnChangedRearCamberSlider(float) {
    UpdateCambers();
}

void TuningMenuWheels::UpdateCambers() {
    if (CarCustomizationApplier* applier = Applier())
        applier->ApplyCamber(frontCamberSlider->value(), rearCamberSlider->value());
}

void TuningMenuWheels::OnClickResetButton() {
    const CarDefaultSettings& factory = CarDefaultSettingsManager::Instance()->Find(RecordId());
    frontCamberSlider->SetValueWithoutNotify(factory.frontCamber);
    rearCamberSlider->SetValueWithoutNotify(factory.rearCamber);
    // The silent writes above reach no listener, so the factory camber has to be applied
    // explicitly. It is saved only when the menu closes.
    UpdateCambers();
}

void TuningMenuWheels::OnMenuClose() {
    TuningMenuBase::OnMenuClose();
    HidePartButtons(false);
    // Takes back the shift from OnMenuShow by passing the same offset negated: 154 up on opening
    // becomes -154 here. Changing actionButtonsOffset in between would leave the buttons
    // displaced.
    MoveActionButtons({-actionButtonsOffset.x, -actionButtonsOffset.y});
    const auto& record = Record();
    // Both cambers are stored even if untouched, so a record that had none holds its own values
    // from now on.
    record->SetFCamber(frontCamberSlider->value());
    record->SetRCamber(rearCamberSlider->value());
    record->SetWheelColor(
        std::make_shared<SaveSystemDataArchitecture::SerializableColor>(colorPicker->currentColor));
    auto* camera = MainMenuCameraAligner::Instance();
    // A camera already in motion is left to finish its move; only a resting one is sent to the
    // default position.
    if (camera && !camera->isAnimating) camera->ChangeCameraSmoothly(Camera::Default, true);
}

void TuningMenuWheels::OnClickedBackButton() {
    MoveCamera(Camera::Default, false);
}
