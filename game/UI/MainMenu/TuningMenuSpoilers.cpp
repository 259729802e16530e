/*
 * Drives the spoiler menu around one piece of state, hoveredSpoiler. Opening hovers the fitted
 * spoiler and takes over the garage's action buttons; a row click, purchase, video reward, fitting
 * or removal then passes through HoverSpoilerButton, which redraws the rows, the buttons and the
 * car. Which spoiler is fitted goes into the player's cars at once, while a colour change is only
 * previewed until OnMenuClose stores it.
 */
#include "UI/MainMenu/TuningMenuSpoilers.h"

#include "Car/CarCustomizationApplier.h"
#include "MainMenu/MainMenuCameraAligner.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/GarageScreen.h"

namespace ext = SaveSystemExtensions;
using Camera = MainMenuCameraAligner::CameraPosition;
using Mission = DailyMissionsManager::MissionType;

namespace {
const ext::CarList& Cars() {
    return SaveSystem::PlayerData()->Cars();
}
void MoveCamera(Camera position, bool force) {
    if (auto* camera = MainMenuCameraAligner::Instance()) camera->ChangeCameraSmoothly(position, force);
}
}  // namespace

// Awake and each opening both call this, so the flag keeps a single listener on the picker; with
// two, one colour change would be previewed twice.
void TuningMenuSpoilers::Subscribe() {
    if (subscribed) return;
    engine::Ref<TuningMenuSpoilers> self(this);
    if (colorPicker)
        colorPicker->onChanged.Add(this, [self](engine::Color color) {
            if (self) self->OnChangedColorPicker(color);
        });
    subscribed = true;
}

void TuningMenuSpoilers::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    hoveredSpoiler.reset();
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(1);
    MoveActionButtons(actionButtonsOffset);
    Subscribe();
    const auto& record = Record();
    HoverSpoilerButton(ext::GetActiveSpoilerOfSpecificCar(record), true);
    colorPicker->SetColor(record->SpoilerColor()->Color(), true);
    MoveCamera(Camera::Spoiler, false);
    GarageScreen& garage = Garage();
    // The wheel menu claims these same garage actions, so they are claimed again at each opening.
    TakeOver(garage.buyButtonExtraActions, [this] { OnClickBuyButton(); });
    TakeOver(garage.watchVideoButtonExtraActions, [this] { OnClickWatchVideoButton(); });
    TakeOver(garage.selectButtonExtraActions, [this] { OnClickSelectButton(); });
    TakeOver(garage.removeButtonExtraActions, [this] { OnClickRemoveButton(); });
}

// The hovered row is settled first, since the centring, the frames and the action buttons all read
// it. The bought marks are read from the record on every call, so calling this after an unlock is
// what makes the new state visible.
void TuningMenuSpoilers::HoverSpoilerButton(const std::string& spoilerId, bool snap) {
    hoveredSpoiler.reset();
    if (!spoilerId.empty())
        for (auto& row : spoilers)
            if (row && row->spoilerName == spoilerId) {
                hoveredSpoiler = row;
                break;
            }
    if (snap && hoveredSpoiler && scrollRectEnsureVisible)
        scrollRectEnsureVisible->CenterOnItem(engine::ui::RectTransform::Of(hoveredSpoiler->gameObject()));
    const auto& record = Record();
    for (auto& row : spoilers) {
        if (!row) continue;
        if (row->frameImage) row->frameImage->SetActive(row == hoveredSpoiler);
        if (row->objectBoughtImage)
            row->objectBoughtImage->SetActive(
                ext::CheckSpoilerIsPurchasedOnSpecificCar(record, row->spoilerName));
    }
    UpdateActionButtons();
    if (CarCustomizationApplier* applier = Applier())
        applier->ApplySpoiler(spoilerId, colorPicker->currentColor);
}

void TuningMenuSpoilers::UpdateActionButtons() {
    GarageScreen& garage = Garage();
    if (!hoveredSpoiler) {
        HidePartButtons(true);
        return;
    }
    const auto& record = Record();
    const std::string& id = hoveredSpoiler->spoilerName;
    const bool owned = ext::CheckSpoilerIsPurchasedOnSpecificCar(record, id);
    // A spoiler counts as fitted only if this car also owns it. Only an unowned one carries a
    // price: for an owned one the cost passed on is empty.
    const bool active = owned && ext::GetActiveSpoilerOfSpecificCar(record) == id;
    ShowPartButtons(owned, active, owned ? std::nullopt : std::optional<Cost>(hoveredSpoiler->cost()), true);
    if (garage.removeButton) garage.removeButton->gameObject().SetActive(active);
}

void TuningMenuSpoilers::OnClickAnySpoiler(const std::string& spoilerId) {
    HoverSpoilerButton(spoilerId, false);
}

void TuningMenuSpoilers::OnClickBuyButton() {
    if (!hoveredSpoiler) return;
    SendPurchase(hoveredSpoiler->cost(), [this](bool isSuccess) { OnPurchase(isSuccess); });
}

void TuningMenuSpoilers::OnPurchase(bool isSuccess) {
    if (!isSuccess || !hoveredSpoiler) return;
    const std::string id = hoveredSpoiler->spoilerName;
    Obtain(id);
    PluginCenter::Send(AnalyticsEvents::CustomizationSpoilerPurchased(RecordId(), id));
}

void TuningMenuSpoilers::OnClickWatchVideoButton() {
    if (!hoveredSpoiler) return;
    // The id is fixed at the click, so the reward goes to the spoiler hovered then, even if the
    // cursor moves during the video.
    WatchVideo([this, id = hoveredSpoiler->spoilerName] { Obtain(id); });
}

// Shared by purchase and video. Unlocking and fitting come before the hover, which reads both back
// from the record. One new spoiler counts for two missions, the change and the buy.
void TuningMenuSpoilers::Obtain(const std::string& spoilerId) {
    const std::string carId = RecordId();
    ext::UnlockSpoilerForCar(Cars(), carId, spoilerId);
    ext::ActivateSpoilerForCar(Cars(), carId, spoilerId);
    HoverSpoilerButton(spoilerId, false);
    MenuHelpers::CountMission(Mission::ChangeSpoilerOfYourCar);
    MenuHelpers::CountMission(Mission::BuyANewSpoilerForYourCar);
}

void TuningMenuSpoilers::OnClickSelectButton() {
    if (!hoveredSpoiler) return;
    const std::string id = hoveredSpoiler->spoilerName;
    ext::ActivateSpoilerForCar(Cars(), RecordId(), id);
    HoverSpoilerButton(id, false);
    MenuHelpers::CountMission(Mission::ChangeSpoilerOfYourCar);
}

void TuningMenuSpoilers::OnClickRemoveButton() {
    ext::ActivateSpoilerForCar(Cars(), RecordId(), "");
    HoverSpoilerButton("", false);
}

void TuningMenuSpoilers::OnChangedColorPicker(engine::Color color) {
    // With no spoiler hovered there is nothing to recolour; the picker still keeps the colour, and
    // closing saves it.
    if (!hoveredSpoiler) return;
    if (CarCustomizationApplier* applier = Applier())
        applier->ApplySpoiler(hoveredSpoiler->spoilerName, color);
}

void TuningMenuSpoilers::OnMenuClose() {
    TuningMenuBase::OnMenuClose();
    HidePartButtons(true);
    // Negates the shift made on opening: 0, 154 there gives 0, -154 here, so the two calls must
    // stay paired.
    MoveActionButtons({-actionButtonsOffset.x, -actionButtonsOffset.y});
    Record()->SetSpoilerColor(
        std::make_shared<SaveSystemDataArchitecture::SerializableColor>(colorPicker->currentColor));
    auto* camera = MainMenuCameraAligner::Instance();
    if (camera && !camera->isAnimating) camera->ChangeCameraSmoothly(Camera::Default, true);
}

void TuningMenuSpoilers::OnClickedBackButton() {
    MoveCamera(Camera::Default, false);
}
