#pragma once
#include <vector>

#include "Game/ParkingManager.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class CarBehaviour;
class VehicleCamera;
class VehicleController;
class InGameScreenButtons;

// The on-screen driving buttons around the vehicle package's pedals and steering: headlights, the
// indicators and hazard lights, horn, car reset, camera change, rear-view mirror, high beams, the
// pause button, the engine button and the two arrows that guide a first-time player. The hub opens
// and closes the set through its lists; every button acts on the hub's local car.
class ControllerButtons : public SingletonComponent<ControllerButtons>, public InGamePartner {
public:
    static constexpr engine::Color kWhite{1, 1, 1, 1};
    static constexpr engine::Color kGreen{0, 1, 0, 1};
    static constexpr engine::Color kIndicatorYellow{1, 0.92156863f, 0.015686275f, 1};
    // Seconds of one indicator blink step.
    static constexpr float kBlinkStep = 0.4f;
    // Real-time seconds after the start before the reset button looks for the car.
    static constexpr float kStartDelay = 0.2f;
    // Real-time seconds the reset button stays away after a reset.
    static constexpr float kResetLock = 6.0f;
    // The reset button shows only below this speed (km/h).
    static constexpr float kResetMaxSpeed = 5.0f;
    static constexpr engine::Vector3 kFirstLevelGearArrowScale{0.2f, 0.2f, 0.2f};

    // The buttons (scene data); the mirror button is shown and hidden by the car's interior view.
    engine::Ref<engine::Transform> headlightButton, leftIndicatorButton, rightIndicatorButton,
        warningIndicatorButton, hornToggle, resetCarButton, changeCameraButton, pauseButton, mirrorButton,
        brightLightButton;
    engine::Ref<engine::Transform> extraButtonsParent;
    engine::Ref<engine::Transform> startKillEngineButton;
    engine::Ref<engine::Transform> startKillEngineButtonPointArrow;
    engine::Ref<engine::Transform> gearPointArrow;
    // The icons, taken from the first child of their buttons when the object starts.
    engine::Ref<engine::ui::Image> headlightImage, brightLightImage, leftIndicatorImage, rightIndicatorImage,
        warningIndicatorImage;
    bool isOpenHeadlight = false;
    bool isOpenLeftIndicator = false;
    bool isOpenRightIndicator = false;
    bool isOpenWarningIndicator = false;
    // The reset button is in its lock.
    bool resetButtonInDelay = false;
    // The indicator blinks running now.
    std::vector<engine::tween::Tween> signalTweens;
    // The car whose speed decides the reset button; none in a multiplayer room.
    engine::Ref<VehicleController> activeCarController;
    engine::Ref<VehicleCamera> vehicleCamera;

    // ---- What partners call.
    Place PartnerPlace() const override { return Place::ControllerButtons; }
    // Adds or removes the set's handlers on the hub's lists of the same names.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
    // Adds or removes OpenPointerArrow on the parking manager's status list.
    void SubscribeParkingManager(ParkingManager& parkingManager);
    void UnsubscribeParkingManager(ParkingManager& parkingManager);
    // Adds or removes OpenAllButtons and OpenExceptExtraButtons on the screen buttons' lists.
    void SubscribeScreenButtons(InGameScreenButtons& screenButtons);
    void UnsubscribeScreenButtons(InGameScreenButtons& screenButtons);

    void CloseAllButtons();
    // The set with its extra buttons.
    void OpenAllButtons();
    // The set without its extra buttons.
    void OpenExceptExtraButtons();
    // Hides the engine button and starts the car's engine.
    void CloseStartKillEngineButton(CarBehaviour& localCar);
    // Shows the engine button and stops the car's engine.
    void OpenStartKillEngineButton(CarBehaviour& localCar);
    // The tutorial arrows at the engine button and the gear lever for a parking level and status.
    void OpenPointerArrow(int levelIndex, ParkingManager::ParkingStatus status);

    // ---- The buttons.
    void OnClickHeadlightButton();
    void OnClickLeftIndicatorButton();
    void OnClickRightIndicatorButton();
    void OnClickWarningIndicatorButton();
    void OnPointerDownHornButton();
    void OnPointerUpHornButton();
    // Puts the car back on its wheels and locks the button for 6 s of real time.
    void OnClickResetCarButton();
    void OnClickChangeCameraButton();
    void OnClickMirrorButton();
    // The vehicle package's engine button: starts a stopped engine and stops a running one.
    void OnClickStartKillEngineButton();
    void OnPointerDownBrightLightButton();
    void OnPointerUpBrightLightButton();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Indicator { Left, Right, Warning };
    // The local car's controller, none without a hub or a car.
    VehicleController* LocalController() const;
    void OnClickIndicator(Indicator which);
    void StopSignalBlinks();
    void IndicatorButtonAnimation(engine::ui::Image& icon);
    void SetIndicatorIconsWhite();
    void ShowSet(bool show);
    static void Show(const engine::Ref<engine::Transform>& button, bool show);
};
