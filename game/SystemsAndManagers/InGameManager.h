#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Car/CarBehaviour.h"
#include "Core/Cost.h"
#include "Game/InGameEvents.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class CarCollisionAndTriggerManager;
class CarInfo;
class DriftLevel;
class DriftManager;
class EventAreaScreen;
class InGameEventManager;
class InGameScreenButtons;
class MysteryReward;
class ParkingLevel;
class ParkingManager;
class VehicleCamera;
class VehicleController;
namespace engine {
class Collider;
}  // namespace engine

// The hub of a map scene. It starts the game GameModeManager describes (a parking or drift level,
// free drive at a random spawn point, multiplayer, or a test drive), runs the scene's clock and the
// test-drive countdown, ends levels and test drives, and puts the car back on a spawn point. The
// mode managers, screens, interfaces and driving buttons meet only here, through notification lists
// that each partner fills with its own handlers when the hub subscribes it.
class InGameManager : public SingletonComponent<InGameManager> {
public:
    // A car below this height has fallen out of the world: in free drive and multiplayer it is
    // returned as after a border exit.
    static constexpr float kFallenHeight = -100.0f;
    // The notices of a return without a point: the car left the map, or fell out of the world.
    static constexpr const char* kLeftTheMapNotice = "endOfThisWorld";
    static constexpr const char* kFellOutNotice = "returnToSpawnPoint";
    // Seconds of real time between a finished drift level and its result screen.
    static constexpr float kDriftResultDelay = 1.2f;

    // ---- Notification lists (delegate types named after the report).
    using CloseAllControllerButtons = engine::Delegate<>;
    using CloseStartKillEngineButton = engine::Delegate<CarBehaviour& /*carBehaviour*/>;
    using OpenStartKillEngineButton = engine::Delegate<CarBehaviour& /*carBehaviour*/>;
    using OpenAllButtons = engine::Delegate<>;
    using OpenExceptExtraButtons = engine::Delegate<>;
    using ShowParkingArea = engine::Delegate<ParkingLevel* /*parkingLevel*/, int /*levelIndex*/>;
    using OpenParkingLevelCompletedScreen = engine::Delegate<const std::string& /*time*/>;
    using OpenParkingAndDriftFailScreen = engine::Delegate<>;
    using ChangeFailReasonText = engine::Delegate<const std::string& /*reason*/>;
    using ShowParkingInterface = engine::Delegate<>;
    using SpawnParkingLevel = engine::FuncEvent<ParkingLevel*()>;
    using SpawnDriftlevel = engine::FuncEvent<DriftLevel*()>;
    using OpenDriftLevelCompletedScreen = engine::Delegate<int /*finalScore*/, const std::string& /*time*/>;
    using ShowDriftInterface = engine::Delegate<int /*scoreGoal*/>;
    using CloseDriftInterface = engine::Delegate<>;
    using SpawnEventLevel = engine::FuncEvent<engine::GameObject*(InGameEvents& /*eventInfo*/)>;
    using OpenEventCompletedScreen = engine::Delegate<InGameEvents::Event /*eventType*/, int /*reward*/,
                                                      int /*expReward*/, const std::string& /*timerString*/>;
    using OpenEventInterface = engine::Delegate<InGameEvents& /*eventInfo*/>;
    using OpenEventInterfaceWithCallback =
        engine::Delegate<std::function<void()> /*callback*/, InGameEvents& /*eventInfo*/>;
    using OpenEventFailScreen = engine::Delegate<>;
    using CalculateEventReward = engine::Delegate<engine::Collider& /*eventArea*/>;
    using OpenEventLoadingScreen = engine::Delegate<std::function<void()> /*callback*/>;
    using CloseEventLoadingScreen = engine::Delegate<std::function<void()> /*callback*/>;
    using OnEnterEventAreaDelegate = engine::Delegate<engine::Collider& /*eventArea*/>;
    using OnExitEventAreaDelegate = engine::Delegate<>;
    using OnEnterSpeedCheckArea = engine::Delegate<engine::GameObject& /*speedCheckArea*/, float /*speed*/>;
    using CollectMysteryReward = engine::Delegate<MysteryReward& /*mysteryReward*/>;
    using OpenTestDriveCompletedscreen =
        engine::Delegate<VehicleController& /*vehicle*/, const std::shared_ptr<const CarInfo>& /*carInfo*/>;
    using StartTestDriveDelegate = engine::Delegate<float /*time*/>;
    using ShowTestDriveTimerText = engine::Delegate<float /*timeLeft*/>;

    CloseAllControllerButtons closeAllControllerButtons;
    CloseStartKillEngineButton closeStartKillEngineButton;
    OpenStartKillEngineButton openStartKillEngineButton;
    OpenAllButtons openAllButtons;
    OpenExceptExtraButtons openExceptExtraButtons;
    ShowParkingArea showParkingArea;
    OpenParkingLevelCompletedScreen openParkingLevelCompletedScreen;
    OpenParkingAndDriftFailScreen openParkingAndDriftFailScreen;
    ChangeFailReasonText parkingChangeFailReasonText;
    ShowParkingInterface showParkingInterface;
    SpawnParkingLevel spawnParkingLevel;
    SpawnDriftlevel spawnDriftlevel;
    OpenDriftLevelCompletedScreen openDriftLevelCompletedScreen;
    ChangeFailReasonText driftChangeFailReasonText;
    ShowDriftInterface showDriftInterface;
    CloseDriftInterface closeDriftInterface;
    SpawnEventLevel spawnEventLevel;
    OpenEventCompletedScreen openParkourEventCompletedScreen;
    OpenEventCompletedScreen openCheckpointEventCompletedScreen;
    OpenEventCompletedScreen openTimeEventCompletedScreen;
    OpenEventInterface openParkourInterface;
    OpenEventInterfaceWithCallback openCheckpointInterface;
    OpenEventInterfaceWithCallback openTimeInterface;
    OpenEventFailScreen openEventFailScreen;
    CalculateEventReward calculateParkourEventReward;
    CalculateEventReward calculateCheckpointEventReward;
    CalculateEventReward calculateTimeEventReward;
    OpenEventLoadingScreen openEventLoadingScreen;
    CloseEventLoadingScreen closeEventLoadingScreen;
    OnEnterEventAreaDelegate onEnterEventArea;
    OnExitEventAreaDelegate onExitEventArea;
    OnEnterSpeedCheckArea onEnterSpeedCheckArea;
    CollectMysteryReward onCollectMysteryReward;
    OpenTestDriveCompletedscreen openTestDriveCompletedscreen;
    StartTestDriveDelegate startTestDrive;
    ShowTestDriveTimerText updateTestDriveTimer;

    // ---- State; the scene references come with the scene.
    // The local player's car, set when the hub spawns it; none before.
    engine::Ref<CarBehaviour> localVehicleBehaviour;
    engine::Ref<VehicleCamera> vehicleCamera;
    // The free-drive spawn points, copied when free drive starts.
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<engine::GameObject> parkingSensor;
    engine::Ref<engine::Transform> eventAreasParent;
    engine::Ref<engine::Transform> mysteryRewardsParent;
    engine::Ref<engine::GameObject> FreeDriveTutorialPanel;
    // Nothing sets it: the clock runs for the whole scene.
    bool stopTimer = false;
    // Game time since the scene started.
    float timePassed = 0;
    std::optional<Cost> levelReward;
    int levelEXPReward = 0;
    engine::Ref<ParkingLevel> currentParkingLevel;
    bool showedMultiplayerDisconnectedDialog = false;
    float testDriveTimeLeft = 0;
    float testDriveTimeAllowed = 0;
    engine::Ref<engine::Transform> testDriveSpawnPoint;
    bool testDriveIsTiming = false;

    bool isSubscribedControllerButtons = false;
    bool isSubscribedParkingManager = false;
    bool isSubscribedParkingLevelCompletedScreen = false;
    bool isSubscribedParkingAndDriftFailScreen = false;
    bool isSubscribedParkingInterface = false;
    bool isSubscribedDriftManager = false;
    bool isSubscribedDriftlevelcompletedscreen = false;
    bool isSubscribedDriftinterface = false;
    bool isSubscribedInGameEventManager = false;
    bool isSubscribedParkourEventCompletedScreen = false;
    bool isSubscribedCheckpointEventCompletedScreen = false;
    bool isSubscribedTimeEventCompletedScreen = false;
    bool isSubscribedParkourInterface = false;
    bool isSubscribedCheckpoIntinterface = false;
    bool isSubscribedTimeInterface = false;
    bool isSubscribedEventFailScreen = false;
    bool isSubscribedEventAreaScreen = false;
    bool isSubscribedTestDriveCompletedScreen = false;
    bool isSubscribedTestDriveInterface = false;
    bool isSubscribedMysteryRewardPopup = false;
    bool isSubscribeEventLoadingEffect = false;

    // The subscription flag of a partner place.
    bool& SubscriptionFlag(InGamePartner::Place place);

    // ---- What partners call when they start and when they are destroyed.
    // Adds or removes the hub's handlers on the car's lists: map border, event area enter and exit,
    // mystery reward.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void SubscribeParkingManager(ParkingManager& parkingManager);
    void UnsubscribeParkingManager(ParkingManager& parkingManager);
    void SubscribeDriftManager(DriftManager& driftManager);
    void UnsubscribeDriftManager(DriftManager& driftManager);
    // Adds or removes OnEventCompleted and OnEventFailed on the event manager's outcome lists.
    void SubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    void UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    // Adds or removes EventSpawn on the event prompt's start list.
    void SubscribeEventAreaScreen(EventAreaScreen& eventAreaScreen);
    void UnsubscribeEventAreaScreen(EventAreaScreen& eventAreaScreen);
    // Adds or removes EventSpawn and ReturnToSpawnPoint on the screen buttons' restart and return lists.
    void SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);
    void UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);

    // ---- Starting the game.
    // The car of the game (the test-drive car, else the player's selected car) dressed and made the
    // player's vehicle at a place; none (and a log line) without a selected car.
    CarBehaviour* SpawnCar(engine::Vector3 position, engine::Quaternion rotation);
    void ParkingLevelSpawn();
    void DriftLevelSpawn();
    void OnFreeDriveStarted();
    void StartTestDrive();
    // The free-drive tutorial panel's button.
    void FreeDriveTutorialCompleted();
    ParkingLevel* GetCurrentLevel() const { return currentParkingLevel.get(); }
    const std::optional<Cost>& GetLevelReward() const { return levelReward; }
    int GetExpReward() const { return levelEXPReward; }

    // ---- Outcomes and returns.
    void OnParkingLevelCompleted();
    void OnParkingLevelFailed(const std::string& reason);
    // The scene's clock as the parking result shows it.
    std::string ParkingTimer() const;
    void OnDriftLevelCompleted(int finalScore, const std::string& time);
    void OnDriftLevelFailed(const std::string& reason);
    void OnTestDriveCompleted();
    // Puts the car at the point; without one, warns and puts it back where the mode does (a random
    // free-drive point in free drive, a free multiplayer point in multiplayer, nowhere else).
    virtual void ReturnToSpawnPoint(engine::Transform* customSpawnPoint);
    // The scene of a map ("Map_City"), or "MainMenu" for any other value.
    static std::string GetNextSceneName(int nextMap);

    // ---- Free-drive events.
    // A timed area has its level prepared and its prompt opened (not when its reward cannot be
    // found); a speed-check area measures the car's speed at once.
    virtual void OnEnterEventArea(engine::Collider& eventArea);
    virtual void OnExitEventArea();
    // Starts (or restarts) the area's event behind the loading fade: the level is spawned, the car
    // put at its start and the event's interface opened; the callback, if any, runs after that.
    void EventSpawn(InGameEvents& eventInfo, std::function<void()> callback);
    void OnEventCompleted(InGameEvents::Event eventType, int reward, int expReward,
                          const std::string& timeEventTimerString);
    void OnEventFailed(InGameEvents::Event eventType);
    // Pays a pickup once, shows its popup and records it for the map; a pickup already hidden or
    // recorded is ignored.
    virtual void OnCollectMysteryReward(MysteryReward& mysteryReward);

    // Registers, marks the scene as a game scene and goes back to the start-up scene when the game
    // did not pass through it.
    void Awake() override;
    // Subscribes the partners in their order, starts the mode, sets the time scale to 1 and, in free
    // drive, asks for the banner when the remote switch says so.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SubscribePartners();
    void UnsubscribePartners();
    void MoveCar(engine::Transform& point);
    // The kilometre counter goes on from the car's new place.
    void CarTeleported();
    // The continuation of EventSpawn once the loading fade covers the screen.
    void EventSpawnBehindFade(InGameEvents& eventInfo, const std::function<void()>& callback);
    // Sends the notice, then puts the car back where the mode does.
    void ReturnWithNotice(const char* noticeKey);
    // The multiplayer return: the body and the local player's car (or, without one, the hub's car).
    void MoveLocalPlayer(engine::Transform& point);
    // The local car of a multiplayer room, when the room service has one.
    engine::Transform* LocalPlayerTransform() const;
    // In free drive, and in multiplayer for the local player's car, below kFallenHeight.
    bool HasFallenOutOfTheWorld() const;
    void FreezeCar();
    bool ConnectionLost() const;

    bool awakeLeftForStartup_ = false;
    std::array<engine::Ref<engine::Component>, InGamePartner::kPlaceCount> partners_;
};
