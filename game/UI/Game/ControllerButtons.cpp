/*
 * Turns presses on the driving buttons into calls on the local car and keeps the icons in step
 * with what was asked for. Each press looks the car up afresh through LocalController and does
 * nothing to a car when there is none. Partners show or hide the set through delegate lists keyed
 * by this object. The indicators share three flags and one list of blink tweens, while the reset
 * button is governed by Update together with a lock flag. Start has to find the icons before a
 * press can recolour them.
 */
#include "UI/Game/ControllerButtons.h"

#include <memory>

#include "Car/CarBehaviour.h"
#include "Car/CarInteriorManager.h"
#include "Car/VehicleController.h"
#include "Core/SceneDeterminer.h"
#include "Game/VehicleCamera.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace {
// Returns null for an unset button, a button without children or a first child without an image.
// Paint accepts null, so a button with no icon still works and just shows no colour.
engine::ui::Image* FirstChildImage(const engine::Ref<engine::Transform>& button) {
    if (!button || button->childCount() == 0) return nullptr;
    return button->GetChild(0)->gameObject().GetComponent<engine::ui::Image>();
}

void Paint(const engine::Ref<engine::ui::Image>& icon, engine::Color color) {
    if (icon) icon->SetColor(color);
}
}  // namespace

// ---- Partners --------------------------------------------------------------------------------------

void ControllerButtons::SubscribeInGameManager(InGameManager& hub) {
    hub.closeAllControllerButtons.Add(this, [this] { CloseAllButtons(); });
    hub.openAllButtons.Add(this, [this] { OpenAllButtons(); });
    hub.openExceptExtraButtons.Add(this, [this] { OpenExceptExtraButtons(); });
    hub.closeStartKillEngineButton.Add(this, [this](CarBehaviour& car) { CloseStartKillEngineButton(car); });
    hub.openStartKillEngineButton.Add(this, [this](CarBehaviour& car) { OpenStartKillEngineButton(car); });
}

// Must mirror SubscribeInGameManager list by list: the handlers capture a raw this, and one left
// behind would be called on a destroyed object.
void ControllerButtons::UnsubscribeInGameManager(InGameManager& hub) {
    hub.closeAllControllerButtons.Remove(this);
    hub.openAllButtons.Remove(this);
    hub.openExceptExtraButtons.Remove(this);
    hub.closeStartKillEngineButton.Remove(this);
    hub.openStartKillEngineButton.Remove(this);
}

void ControllerButtons::SubscribeParkingManager(ParkingManager& parkingManager) {
    parkingManager.openPointer.Add(
        this, [this](int level, ParkingManager::ParkingStatus status) { OpenPointerArrow(level, status); });
}

void ControllerButtons::UnsubscribeParkingManager(ParkingManager& parkingManager) {
    parkingManager.openPointer.Remove(this);
}

// ---- The set ---------------------------------------------------------------------------------------

void ControllerButtons::Show(const engine::Ref<engine::Transform>& button, bool show) {
    if (button) button->gameObject().SetActive(show);
}

// Switches the first child, which holds the set, and not this object, so hiding the buttons does
// not deactivate this component along with them. Without children nothing happens.
void ControllerButtons::ShowSet(bool show) {
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(show);
}

void ControllerButtons::CloseAllButtons() {
    ShowSet(false);
}

void ControllerButtons::OpenAllButtons() {
    ShowSet(true);
    // The extra buttons have their own active state, which OpenExceptExtraButtons may have turned
    // off, so showing the set alone would not bring them back.
    Show(extraButtonsParent, true);
}

void ControllerButtons::OpenExceptExtraButtons() {
    ShowSet(true);
    Show(extraButtonsParent, false);
}

void ControllerButtons::CloseStartKillEngineButton(CarBehaviour& localCar) {
    Show(startKillEngineButton, false);
    // Uses the car handed in by the caller, not LocalController. The button is hidden even if that
    // car has no controller.
    if (VehicleController* car = localCar.CarController()) car->StartEngine();
}

void ControllerButtons::OpenStartKillEngineButton(CarBehaviour& localCar) {
    Show(startKillEngineButton, true);
    if (VehicleController* car = localCar.CarController()) car->KillEngine();
}

// The gear arrow follows the status on every level, the engine arrow only the level. On level 0
// the engine arrow shows for any status, and ParkingCanCompleted adds the gear arrow; on level 3
// the same status shows the gear arrow alone.
void ControllerButtons::OpenPointerArrow(int levelIndex, ParkingManager::ParkingStatus status) {
    const bool canComplete = status == ParkingManager::ParkingStatus::ParkingCanCompleted;
    if (levelIndex == 0) {
        Show(startKillEngineButtonPointArrow, true);
        // Scaled before it is shown, so the arrow does not appear at its old size. Other levels
        // leave the scale as it is.
        if (canComplete && gearPointArrow) gearPointArrow->SetLocalScale(kFirstLevelGearArrowScale);
        Show(gearPointArrow, canComplete);
    } else {
        Show(startKillEngineButtonPointArrow, false);
        Show(gearPointArrow, canComplete);
    }
}

// ---- The buttons -----------------------------------------------------------------------------------

VehicleController* ControllerButtons::LocalController() const {
    // Null means no hub, no local car or a car without a controller. Callers must test the result,
    // and they do not store it, so a change of the hub's car takes effect at the next press.
    InGameManager* hub = InGameManager::Instance();
    if (!hub || !hub->localVehicleBehaviour) return nullptr;
    return hub->localVehicleBehaviour->CarController();
}

void ControllerButtons::OnClickHeadlightButton() {
    VehicleController* car = LocalController();
    if (!car) return;
    // Flipped only once a car is known, so a press without a car leaves flag, icon and lamps
    // agreeing with each other.
    isOpenHeadlight = !isOpenHeadlight;
    Paint(headlightImage, isOpenHeadlight ? kGreen : kWhite);
    car->lowBeamHeadLightsOn = isOpenHeadlight;
}

void ControllerButtons::OnClickLeftIndicatorButton() {
    OnClickIndicator(Indicator::Left);
}
void ControllerButtons::OnClickRightIndicatorButton() {
    OnClickIndicator(Indicator::Right);
}
void ControllerButtons::OnClickWarningIndicatorButton() {
    OnClickIndicator(Indicator::Warning);
}

void ControllerButtons::SetIndicatorIconsWhite() {
    Paint(leftIndicatorImage, kWhite);
    Paint(rightIndicatorImage, kWhite);
    Paint(warningIndicatorImage, kWhite);
}

// Kills the blinks before painting: a blink still running could turn its icon yellow again after
// the icons had been reset to white.
void ControllerButtons::StopSignalBlinks() {
    for (auto it = signalTweens.rbegin(); it != signalTweens.rend(); ++it)
        if (it->IsActive()) it->Kill(false);
    signalTweens.clear();
    SetIndicatorIconsWhite();
}

// One path for all three buttons: stop the old blink, pick the flag, icon and mode of the pressed
// button, toggle it, tell the car, then clear the other two flags. With left on, pressing right
// stops the left blink, sends RightSignal and leaves only the right flag set; pressing right again
// sends Null and leaves none set.
void ControllerButtons::OnClickIndicator(Indicator which) {
    using Mode = VehicleController::SignalMode;
    StopSignalBlinks();
    VehicleController* car = LocalController();
    if (!car) return;

    bool* flag = &isOpenLeftIndicator;
    engine::ui::Image* icon = leftIndicatorImage.get();
    Mode on = Mode::LeftSignal;
    if (which == Indicator::Right) {
        flag = &isOpenRightIndicator;
        icon = rightIndicatorImage.get();
        on = Mode::RightSignal;
    } else if (which == Indicator::Warning) {
        flag = &isOpenWarningIndicator;
        icon = warningIndicatorImage.get();
        on = Mode::WarningIndicator;
    }
    // Null switches the signal off and stays in place when the pressed indicator was already on.
    Mode mode = Mode::Null;
    if (*flag) {
        *flag = false;
    } else {
        if (icon) IndicatorButtonAnimation(*icon);
        *flag = true;
        mode = on;
    }
    // A single mode replaces the previous one, so changing from left to right needs no separate
    // call to turn left off.
    car->ChangeSignalMode(mode);
    // At most one of the three is on. The icons go white again here, so a fresh blink shows white
    // for its first two steps.
    if (which != Indicator::Left) isOpenLeftIndicator = false;
    if (which != Indicator::Right) isOpenRightIndicator = false;
    if (which != Indicator::Warning) isOpenWarningIndicator = false;
    SetIndicatorIconsWhite();
}

// The tween animates a dummy number from 0 to 1 and back for ever; only its step callback matters,
// which swaps the colour every 0.4 s. As the caller whitens the icon straight after this, yellow
// is first seen at 0.8 s, white again at 1.2 s.
void ControllerButtons::IndicatorButtonAnimation(engine::ui::Image& icon) {
    icon.SetColor(kIndicatorYellow);
    // Shared pointers, because the tween's lambdas keep using both values after this function has
    // returned.
    auto value = std::make_shared<float>(0.0f);
    auto white = std::make_shared<bool>(true);
    engine::Ref<engine::ui::Image> target(&icon);
    engine::tween::Tween blink =
        engine::tween::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, kBlinkStep);
    blink.SetLoops(-1, engine::tween::LoopType::Yoyo).SetTarget(*this).OnStepComplete([target, white] {
        // The image can be destroyed while the endless tween still runs, so the Ref is tested at
        // each step.
        if (!target) return;
        target->SetColor(*white ? kWhite : kIndicatorYellow);
        *white = !*white;
    });
    // Listed so that StopSignalBlinks can end it; with endless loops it would not finish by
    // itself.
    signalTweens.push_back(blink);
}

void ControllerButtons::OnPointerDownHornButton() {
    if (VehicleController* car = LocalController()) car->ChangeHornStatus(VehicleController::HornStatus::On);
}

void ControllerButtons::OnPointerUpHornButton() {
    if (VehicleController* car = LocalController()) car->ChangeHornStatus(VehicleController::HornStatus::Off);
}

void ControllerButtons::OnClickResetCarButton() {
    VehicleController* car = LocalController();
    if (!car) return;
    car->ResetCarManual();
    Show(resetCarButton, false);
    // Keeps Update from showing the button again on its next run, as a car that has just been
    // reset is usually below the speed limit.
    resetButtonInDelay = true;
    engine::Ref<ControllerButtons> self(this);
    engine::tween::DelayedCall(
        kResetLock,
        [self] {
            if (!self) return;
            // Shown at once, but clearing the flag hands control back to Update, which hides the
            // button again if the car is by then at 5 km/h or faster.
            Show(self->resetCarButton, true);
            self->resetButtonInDelay = false;
        },
        true)
        .SetTarget(*this);
}

void ControllerButtons::OnClickChangeCameraButton() {
    if (!LocalController()) return;
    // Looked up on first use and kept. If the stored Ref becomes empty, the next press searches
    // again, upwards from the main camera.
    if (!vehicleCamera)
        if (engine::Camera* lens = engine::Camera::main())
            vehicleCamera = lens->GetComponentInParent<VehicleCamera>();
    if (vehicleCamera) vehicleCamera->ChangeCamera();
}

void ControllerButtons::OnClickMirrorButton() {
    InGameManager* hub = InGameManager::Instance();
    if (!hub || !hub->localVehicleBehaviour) return;
    if (auto* interior = hub->localVehicleBehaviour->GetComponentInChildren<CarInteriorManager>(true))
        interior->ToggleCamera();
}

void ControllerButtons::OnClickStartKillEngineButton() {
    if (VehicleController* car = LocalController()) car->ToggleEngine();
}

// The high beams work as a flash: on while the button is held, off at
// OnPointerUpBrightLightButton, with no flag kept here.
void ControllerButtons::OnPointerDownBrightLightButton() {
    VehicleController* car = LocalController();
    if (!car) return;
    Paint(brightLightImage, kGreen);
    car->highLightsOnLensFlare = true;
}

void ControllerButtons::OnPointerUpBrightLightButton() {
    VehicleController* car = LocalController();
    if (!car) return;
    Paint(brightLightImage, kWhite);
    car->highLightsOnLensFlare = false;
}

// ---- Lifecycle -------------------------------------------------------------------------------------

void ControllerButtons::Start() {
    headlightImage = FirstChildImage(headlightButton);
    rightIndicatorImage = FirstChildImage(rightIndicatorButton);
    warningIndicatorImage = FirstChildImage(warningIndicatorButton);
    leftIndicatorImage = FirstChildImage(leftIndicatorButton);
    brightLightImage = FirstChildImage(brightLightButton);
    // The reset button follows the hub's car once it has spawned; a multiplayer room's car is not
    // the hub's to reset, so there the button keeps no car and stays hidden.
    engine::Ref<ControllerButtons> self(this);
    engine::tween::DelayedCall(
        kStartDelay,
        [self] {
            if (!self || SceneDeterminer::SceneType() != SceneType::Game || CarBehaviour::NetworkConnected())
                return;
            // May store null when there is no local car; Update then keeps the reset button
            // hidden.
            self->activeCarController = self->LocalController();
        },
        true)
        .SetTarget(*this);
}

void ControllerButtons::Update() {
    if (!resetCarButton) return;
    // All three must hold: a car is known, the lock is over and the speed is below the limit. At
    // 4.9 km/h the button shows, at 5 it does not.
    const bool show =
        activeCarController && !resetButtonInDelay && activeCarController->speed < kResetMaxSpeed;
    // Compared first so that SetActive runs only when the state changes, not on every frame.
    if (resetCarButton->gameObject().activeSelf() != show) resetCarButton->gameObject().SetActive(show);
}

// Leaves the icons unpainted, unlike StopSignalBlinks, since they may be going away in the same
// teardown.
void ControllerButtons::OnDestroy() {
    // The blinks and delayed calls die with the buttons (they are bound to this object); the list
    // is dropped so that nothing refers to them.
    for (auto it = signalTweens.rbegin(); it != signalTweens.rend(); ++it) it->Kill(false);
    signalTweens.clear();
}

// These lists lead to the same two methods as the hub's lists, so whichever partner called last
// decides whether the extra buttons show.
void ControllerButtons::SubscribeScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.openControllerButtons.Add(this, [this] { OpenAllButtons(); });
    screenButtons.openDriftButtons.Add(this, [this] { OpenExceptExtraButtons(); });
}

void ControllerButtons::UnsubscribeScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.openControllerButtons.Remove(this);
    screenButtons.openDriftButtons.Remove(this);
}
