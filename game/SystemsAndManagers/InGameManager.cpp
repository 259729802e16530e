/*
 * Runs one game scene from the car's spawn to its outcome. Start subscribes the partners found in
 * the scene, then picks a spawn routine by mode; those that place a car go through SpawnCar, which
 * sets localVehicleBehaviour for the later steps. The partners' events lead back into the outcome
 * handlers here, which save progress, pay rewards and raise the hub's own events to open screens.
 * Meanwhile Update runs the clock, the test drive countdown and the checks for a lost connection
 * or a fallen car. Free-drive events start in two halves, with a loading effect between them that
 * calls back.
 */
#include "SystemsAndManagers/InGameManager.h"

#include <cmath>

#include "Car/CarCollisionAndTriggerManager.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarCustomizationPackData.h"
#include "Car/CarDatabase.h"
#include "Car/CarInteriorManager.h"
#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Game/ClockText.h"
#include "Game/DriftLevel.h"
#include "Game/DriftManager.h"
#include "Game/GameNotifications.h"
#include "Game/InGameEventManager.h"
#include "Game/KMCalculator.h"
#include "Game/MysteryReward.h"
#include "Game/ParkingLevel.h"
#include "Game/ParkingManager.h"
#include "Game/RandomIndex.h"
#include "Game/SetTrafficSpawnerParent.h"
#include "Game/SpawnPointManager.h"
#include "Game/VehicleCamera.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "Network/GameNetworkManager.h"
#include "Scenes/GameScenes.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "UI/Game/MultiplayerInterface.h"
#include "UI/Windows/EventAreaScreen.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "UI/Windows/PauseScreen.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/tween/Tweens.h"
#include "engine/vehicle/VehicleSceneManager.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Mission = DailyMissionsManager::MissionType;

GameModeManager* Modes() {
    return GameModeManager::Instance();
}

// Falls back to PARKING without a mode manager, so any other answer proves that Modes() is not
// null. SpawnCar, OnFreeDriveStarted and StartTestDrive rely on this when they use Modes() without
// a check.
GameMode Mode() {
    return Modes() ? Modes()->GetActiveMode() : GameMode::PARKING;
}

// Without a language manager the key itself is shown, so a dialog or notice still has some text.
std::string Text(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}

// Does nothing without a missions manager, so the outcome handlers can report missions
// unconditionally.
void CountMission(Mission mission, int value) {
    if (auto* missions = DailyMissionsManager::Instance()) missions->AddValue(mission, value);
}

void GainExp(int amount) {
    if (auto* levels = UserLevelSystem::Instance()) levels->GainExp(amount, true);
}

void PlaySound(ClipType clip) {
    if (auto* sounds = SFXManager::Instance()) sounds->Play(clip);
}

// Scene objects that are not set are skipped, so callers need no check of their own.
void ShowObject(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// Halves to the even number, as the in-seconds mission counts the time.
int RoundHalfToEven(float seconds) {
    // nearbyint follows the current rounding mode, which is to-even by default: 58.5 seconds count
    // as 58 and 59.5 as 60. std::round would give 59 for the first.
    return static_cast<int>(std::nearbyint(static_cast<double>(seconds)));
}

// Null without player data. Both completion handlers then skip the unlock but go on to the reward
// and the missions.
std::shared_ptr<SaveSystemDataArchitecture::LevelSystemData> LevelData() {
    auto data = SaveSystem::PlayerData();
    return data ? data->LevelSystemData() : nullptr;
}
}  // namespace

// Gives the member flag of a place by reference, so that subscribing and unsubscribing can loop
// over the places and still set the named fields. The switch has no default, which lets a compiler
// warn about a place without a case. UnsubscribePartners asks for every number below kPlaceCount,
// so each of them needs a case here or that loop throws.
bool& InGameManager::SubscriptionFlag(InGamePartner::Place place) {
    using P = InGamePartner::Place;
    switch (place) {
        case P::ControllerButtons:
            return isSubscribedControllerButtons;
        case P::ParkingManager:
            return isSubscribedParkingManager;
        case P::ParkingLevelCompletedScreen:
            return isSubscribedParkingLevelCompletedScreen;
        case P::ParkingAndDriftFailScreen:
            return isSubscribedParkingAndDriftFailScreen;
        case P::ParkingInterface:
            return isSubscribedParkingInterface;
        case P::DriftManager:
            return isSubscribedDriftManager;
        case P::DriftLevelCompletedScreen:
            return isSubscribedDriftlevelcompletedscreen;
        case P::DriftInterface:
            return isSubscribedDriftinterface;
        case P::InGameEventManager:
            return isSubscribedInGameEventManager;
        case P::ParkourEventCompletedScreen:
            return isSubscribedParkourEventCompletedScreen;
        case P::CheckpointEventCompletedScreen:
            return isSubscribedCheckpointEventCompletedScreen;
        case P::TimeEventCompletedScreen:
            return isSubscribedTimeEventCompletedScreen;
        case P::ParkourEventInterface:
            return isSubscribedParkourInterface;
        case P::CheckpointEventInterface:
            return isSubscribedCheckpoIntinterface;
        case P::TimeEventInterface:
            return isSubscribedTimeInterface;
        case P::EventFailScreen:
            return isSubscribedEventFailScreen;
        case P::EventAreaScreen:
            return isSubscribedEventAreaScreen;
        case P::TestDriveCompletedScreen:
            return isSubscribedTestDriveCompletedScreen;
        case P::TestDriveInterface:
            return isSubscribedTestDriveInterface;
        case P::MysteryRewardPopup:
            return isSubscribedMysteryRewardPopup;
        case P::EventLoadingEffect:
            return isSubscribeEventLoadingEffect;
    }
    throw std::out_of_range("InGameManager.SubscriptionFlag: " + std::to_string(static_cast<int>(place)));
}

// ---- Partners ------------------------------------------------------------------------------------

void InGameManager::SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    // The pointer to this hub is the key of each handler, and the matching Unsubscribe method
    // removes by the same key. The lambdas also capture it raw, so they must be removed before the
    // hub is gone.
    triggerManager.onExitMapBorders.Add(this,
                                        [this](engine::Transform* point) { ReturnToSpawnPoint(point); });
    triggerManager.onEnterEventArea.Add(this, [this](engine::Collider& area) { OnEnterEventArea(area); });
    triggerManager.getMysteryReward.Add(this,
                                        [this](MysteryReward& reward) { OnCollectMysteryReward(reward); });
    triggerManager.onExitEventArea.Add(this, [this] { OnExitEventArea(); });
}

void InGameManager::UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onExitMapBorders.Remove(this);
    triggerManager.onEnterEventArea.Remove(this);
    triggerManager.getMysteryReward.Remove(this);
    triggerManager.onExitEventArea.Remove(this);
}

void InGameManager::SubscribeParkingManager(ParkingManager& parkingManager) {
    parkingManager.onLevelCompleted.Add(this, [this] { OnParkingLevelCompleted(); });
    parkingManager.onLevelFailed.Add(this,
                                     [this](const std::string& reason) { OnParkingLevelFailed(reason); });
}

void InGameManager::UnsubscribeParkingManager(ParkingManager& parkingManager) {
    parkingManager.onLevelCompleted.Remove(this);
    parkingManager.onLevelFailed.Remove(this);
}

void InGameManager::SubscribeDriftManager(DriftManager& driftManager) {
    driftManager.onLevelCompleted.Add(
        this, [this](int score, const std::string& time) { OnDriftLevelCompleted(score, time); });
    driftManager.onDriftLevelFailed.Add(this,
                                        [this](const std::string& reason) { OnDriftLevelFailed(reason); });
}

void InGameManager::UnsubscribeDriftManager(DriftManager& driftManager) {
    driftManager.onLevelCompleted.Remove(this);
    driftManager.onDriftLevelFailed.Remove(this);
}

void InGameManager::SubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.eventFinished.Add(
        this, [this](InGameEvents::Event kind, int reward, int exp, const std::string& time) {
            OnEventCompleted(kind, reward, exp, time);
        });
    inGameEventManager.eventFail.Add(this, [this](InGameEvents::Event kind) { OnEventFailed(kind); });
}

void InGameManager::UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.eventFinished.Remove(this);
    inGameEventManager.eventFail.Remove(this);
}

void InGameManager::SubscribeEventAreaScreen(EventAreaScreen& eventAreaScreen) {
    eventAreaScreen.startEvent.Add(this, [this](InGameEvents& info, std::function<void()> callback) {
        EventSpawn(info, std::move(callback));
    });
}

void InGameManager::UnsubscribeEventAreaScreen(EventAreaScreen& eventAreaScreen) {
    eventAreaScreen.startEvent.Remove(this);
}

void InGameManager::SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    // A restart shares EventSpawn with the area screen's startEvent, so it passes through the same
    // fade, level spawn and car placement as a first start.
    screenButtons.restartEvent.Add(this, [this](InGameEvents& info, std::function<void()> callback) {
        EventSpawn(info, std::move(callback));
    });
    screenButtons.returnSpawnPoint.Add(this, [this](engine::Transform* point) { ReturnToSpawnPoint(point); });
}

void InGameManager::UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.restartEvent.Remove(this);
    screenButtons.returnSpawnPoint.Remove(this);
}

void InGameManager::SubscribePartners() {
    // The first live partner of each place, looked up without raising for a missing one.
    for (engine::Component* c : engine::FindObjectsOfType<engine::Component>(true)) {
        // The search covers all components, inactive ones included, because InGamePartner is an
        // interface on them; the cast picks out those that have it.
        auto* partner = dynamic_cast<InGamePartner*>(c);
        // An object marked for destruction can still turn up in the search, and would take the
        // slot from a partner that stays.
        if (!partner || c->gameObject().markedForDestroy()) continue;
        auto& slot = partners_[static_cast<size_t>(partner->PartnerPlace())];
        // A second component with the same place finds the slot taken and is never subscribed.
        if (!slot) slot = c;
    }
    // Subscribing in a second pass follows the order of the places, not the order in which the
    // scene search happened to find them.
    for (int i = 0; i < InGamePartner::kPlaceCount; ++i) {
        engine::Component* c = partners_[static_cast<size_t>(i)].get();
        if (!c) continue;
        // The slots were filled with components that passed the pointer cast above, so this
        // reference cast does not throw.
        dynamic_cast<InGamePartner&>(*c).SubscribeInGameManager(*this);
        SubscriptionFlag(static_cast<InGamePartner::Place>(i)) = true;
    }
}

// May run after a start that subscribed nobody, or twice: places whose flag is off are skipped,
// and each flag is cleared once handled.
void InGameManager::UnsubscribePartners() {
    for (int i = 0; i < InGamePartner::kPlaceCount; ++i) {
        bool& flag = SubscriptionFlag(static_cast<InGamePartner::Place>(i));
        if (!flag) continue;
        // A partner may be gone before the hub. The slot then gives null and only the flag is
        // cleared.
        if (engine::Component* c = partners_[static_cast<size_t>(i)].get())
            dynamic_cast<InGamePartner&>(*c).UnsubscribeInGameManager(*this);
        flag = false;
    }
}

// ---- Start ---------------------------------------------------------------------------------------

void InGameManager::Awake() {
    SetInstance();
    SceneDeterminer::SetSceneType(SceneType::Game);
    if (!Initializer::Initialized) {
        // Remembered for Start, which would otherwise subscribe partners and spawn a car in a
        // scene that is being left.
        awakeLeftForStartup_ = true;
        engine::SceneManager::LoadScene(GameScenes::Startup);
    }
}

void InGameManager::Start() {
    // A scene opened without the start-up scene is left at once.
    if (awakeLeftForStartup_) return;
    // Must come before the switch: the spawn routines raise events at once, and spawnParkingLevel
    // and spawnDriftlevel need a subscriber to give back a level.
    SubscribePartners();
    switch (Mode()) {
        case GameMode::PARKING:
            ParkingLevelSpawn();
            break;
        case GameMode::DRIFT:
            DriftLevelSpawn();
            break;
        case GameMode::FREEDRIVE:
            OnFreeDriveStarted();
            break;
        case GameMode::MULTIPLAYER:
            // The car comes with the room's spawn (GameNetworkManager).
            if (auto* room = MultiplayerInterface::Find()) room->Open();
            break;
        case GameMode::TESTDRIVE: {
            // A test drive begins at the first free-drive point, while free drive draws one at
            // random. If the map has none and testDriveSpawnPoint is not set either,
            // StartTestDrive logs that and stops.
            SpawnPointManager* points = SpawnPointManager::Instance();
            if (points && !points->freeDriveSpawnPoints.empty())
                testDriveSpawnPoint = points->freeDriveSpawnPoints.front();
            StartTestDrive();
            break;
        }
    }
    // The game starts at normal speed whatever time scale it finds. With 0 left in place,
    // timePassed and the test drive countdown would stand still.
    if (engine::Time::timeScale() != 1.0f) engine::Time::SetTimeScale(1.0f);
    if (Mode() == GameMode::FREEDRIVE && RemoteData::Instance().ShowBannerInFreeMode())
        if (auto* ads = ADSManager::Instance()) ads->ShowBanner();
}

// Creates the player's car and makes it the local vehicle. When the catalogue, the selected car,
// its catalogue entry or its CarBehaviour is missing, it logs the reason and returns null with
// localVehicleBehaviour unchanged, so callers must stop at null. The customization is gathered in
// a snapshot before the car exists and applied afterwards: the saved one for the selected car, the
// default one for a test drive.
CarBehaviour* InGameManager::SpawnCar(engine::Vector3 position, engine::Quaternion rotation) {
    CarDatabase* database = CarDatabase::Instance();
    if (!database) {
        engine::Log::Error("InGameManager.SpawnCar: no car catalogue");
        return nullptr;
    }
    CarCustomizationPackData snapshot;
    std::string id;
    if (Mode() == GameMode::TESTDRIVE) {
        id = Modes()->testDriveCarId;
    } else {
        auto data = SaveSystem::PlayerData();
        auto selected = data ? SaveSystemExtensions::GetSelectedCar(data->Cars()) : nullptr;
        if (!selected) {
            engine::Log::Error("There is no selected car in save system");
            return nullptr;
        }
        id = selected->Id().value_or("");
        // Saved customization is read only for a car the catalogue knows; for another id the check
        // below ends the method before anything is created.
        if (database->GetIndexById(id) >= 0) snapshot.Load(selected);
    }
    // An unknown id gives a negative index. The test stands after both branches, so it covers the
    // test drive's id as well as the saved one before LoadDefault and Instantiate use it.
    if (database->GetIndexById(id) < 0) {
        engine::Log::Error("InGameManager.SpawnCar: the catalogue has no car " + id);
        return nullptr;
    }
    if (Mode() == GameMode::TESTDRIVE) snapshot.LoadDefault(id);
    engine::GameObject* car = &database->Instantiate(id, position, rotation);
    auto* behaviour = car->GetComponent<CarBehaviour>();
    if (!behaviour) {
        engine::Log::Error("InGameManager.SpawnCar: " + car->name() + " has no CarBehaviour");
        return nullptr;
    }
    if (auto* applier = behaviour->CarCustomizationApplier()) applier->ApplyAll(snapshot);
    if (VehicleController* controller = behaviour->CarController()) {
        engine::VehicleSceneManager::Ensure().SetActivePlayerVehicle(controller);
        // The camera needs two things from the new car: the controller to follow and the interior
        // manager, which is searched for among inactive children too.
        if (vehicleCamera) {
            vehicleCamera->SetTarget(controller);
            vehicleCamera->interiorManager = car->GetComponentInChildren<CarInteriorManager>(true);
        }
    }
    // Assigned before OnLocalVehicleSpawned, so that code which asks the hub for the local car
    // during that call gets the new one.
    localVehicleBehaviour = behaviour;
    if (auto* settings = SettingsApplier::Instance()) settings->OnLocalVehicleSpawned();
    return behaviour;
}

// Raises the interface, the level and the parking area in that order, even when no level comes
// back. Only then does a missing level or start transform end the method, so in that case there is
// no car and the buttons are not opened.
void InGameManager::ParkingLevelSpawn() {
    if (Mode() != GameMode::PARKING) return;
    showParkingInterface.Invoke();
    // Invoke gives an optional, and no answer becomes a null level. An exception from a subscriber
    // is logged and treated the same way, so it does not break out of Start and skip the steps
    // after the switch.
    try {
        currentParkingLevel = spawnParkingLevel.Invoke().value_or(nullptr);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("InGameManager.ParkingLevelSpawn: ") + e.what());
        currentParkingLevel = nullptr;
    }
    // Raised with a null level as well, so subscribers have to accept one.
    showParkingArea.Invoke(currentParkingLevel.get(), 0);
    ShowObject(parkingSensor, true);
    if (!currentParkingLevel || !currentParkingLevel->spawnTransform) {
        engine::Log::Error("InGameManager.ParkingLevelSpawn: no parking level to start");
        return;
    }
    const engine::Transform& at = *currentParkingLevel->spawnTransform;
    CarBehaviour* car = SpawnCar(at.position(), at.rotation());
    if (!car) return;
    // Parking needs the detector on, while DriftLevelSpawn and OnFreeDriveStarted switch it off. A
    // test drive leaves it as the car was created.
    ShowObject(car->parkingDetector, true);
    openStartKillEngineButton.Invoke(*car);
    openAllButtons.Invoke();
}

// The steps after SpawnCar run only with a car: the engine button is closed, the buttons open
// without the extra ones, and the interface comes last with the level's score goal.
void InGameManager::DriftLevelSpawn() {
    if (Mode() != GameMode::DRIFT) return;
    DriftLevel* level = spawnDriftlevel.Invoke().value_or(nullptr);
    if (!level || !level->spawnTransform) {
        engine::Log::Error("InGameManager.DriftLevelSpawn: no drift level to start");
        return;
    }
    const engine::Transform& at = *level->spawnTransform;
    CarBehaviour* car = SpawnCar(at.position(), at.rotation());
    if (!car) return;
    ShowObject(car->parkingDetector, false);
    closeStartKillEngineButton.Invoke(*car);
    openExceptExtraButtons.Invoke();
    showDriftInterface.Invoke(level->scoreGoal);
}

void InGameManager::OnFreeDriveStarted() {
    if (Mode() != GameMode::FREEDRIVE) return;
    // The buttons are closed first and opened again below only when the tutorial is done.
    // Otherwise they stay closed behind FreeDriveTutorialPanel until FreeDriveTutorialCompleted
    // opens them.
    closeAllControllerButtons.Invoke();
    // Cleared so that another call does not double the entries. The list is kept as a member
    // because ReturnWithNotice draws from it again later.
    spawnPoints.clear();
    if (SpawnPointManager* points = SpawnPointManager::Instance())
        for (const auto& p : points->freeDriveSpawnPoints)
            if (p) spawnPoints.push_back(p);
    if (spawnPoints.empty()) {
        engine::Log::Error("InGameManager.OnFreeDriveStarted: the map has no free-drive spawn point");
        return;
    }
    // The count is an exclusive bound: with 4 points the index has to be 0 to 3. An empty list was
    // ruled out above, so there is at least one point to draw.
    const engine::Transform& at =
        *spawnPoints[static_cast<size_t>(RandomIndex(static_cast<int>(spawnPoints.size())))];
    CarBehaviour* car = SpawnCar(at.position(), at.rotation());
    if (!car) return;
    ShowObject(car->parkingDetector, false);
    // Added only when the car does not bring one, so there are never two counters through this
    // step. CarTeleported looks for the same component later.
    if (!car->GetComponent<KMCalculator>()) car->gameObject().AddComponent<KMCalculator>();
    auto data = SaveSystem::PlayerData();
    // Missing player data counts as an unfinished tutorial, so the panel is shown then too.
    if (data && data->TutorialData()->FreeDriveTutorialCompleted()) {
        openAllButtons.Invoke();
        openStartKillEngineButton.Invoke(*car);
    } else {
        ShowObject(FreeDriveTutorialPanel, true);
    }
    // On the race track neither parent is touched here, and both keep the state they have in the
    // scene.
    if (Modes()->GetActiveMap() != Map::RACETRACK) {
        if (eventAreasParent) eventAreasParent->gameObject().SetActive(true);
        if (mysteryRewardsParent) mysteryRewardsParent->gameObject().SetActive(true);
    }
}

// testDriveSpawnPoint must be set before the call, as Start does. testDriveIsTiming is switched on
// last, after the car exists and the time is filled in, so Update never counts down for a drive
// that did not begin.
void InGameManager::StartTestDrive() {
    if (Mode() != GameMode::TESTDRIVE) return;
    if (!testDriveSpawnPoint) {
        engine::Log::Error("InGameManager.StartTestDrive: the map has no free-drive spawn point");
        return;
    }
    CarBehaviour* car = SpawnCar(testDriveSpawnPoint->position(), testDriveSpawnPoint->rotation());
    if (!car) return;
    // Both fields start from the same whole number of seconds; the default of 30 gives 30.0 in
    // each. Update then lowers testDriveTimeLeft alone, and testDriveTimeAllowed keeps the full
    // length.
    testDriveTimeLeft = testDriveTimeAllowed = static_cast<float>(Modes()->testDriveTime);
    openStartKillEngineButton.Invoke(*car);
    openAllButtons.Invoke();
    startTestDrive.Invoke(testDriveTimeLeft);
    testDriveIsTiming = true;
}

// Finishes what OnFreeDriveStarted left open when it showed the panel. The buttons open even
// without player data, but then the completion is not stored.
void InGameManager::FreeDriveTutorialCompleted() {
    openAllButtons.Invoke();
    ShowObject(FreeDriveTutorialPanel, false);
    if (auto data = SaveSystem::PlayerData()) data->TutorialData()->SetFreeDriveTutorialCompleted(true);
}

// ---- Running -------------------------------------------------------------------------------------

bool InGameManager::ConnectionLost() const {
    using engine::realtime::ClientState;
    return engine::realtime::Realtime::NetworkClientState() == ClientState::Disconnected;
}

// Null while there is no network manager or no local player controller. HasFallenOutOfTheWorld
// then answers false, and MoveLocalPlayer moves the local vehicle instead.
engine::Transform* InGameManager::LocalPlayerTransform() const {
    GameNetworkManager* network = GameNetworkManager::Instance();
    if (network && network->localPlayerController) return &network->localPlayerController->transform();
    return nullptr;
}

// Update asks this every frame, so it may answer true only where ReturnWithNotice can move the car
// back up. In a mode that leaves the car in place, a true answer would send the notice again each
// frame.
bool InGameManager::HasFallenOutOfTheWorld() const {
    // A car exactly at kFallenHeight still counts as being in the world.
    if (!localVehicleBehaviour || localVehicleBehaviour->transform().position().y >= kFallenHeight)
        return false;
    switch (Mode()) {
        case GameMode::FREEDRIVE:
            return true;
        case GameMode::MULTIPLAYER: {
            // Only the local player's own car, as for a border exit.
            engine::Transform* local = LocalPlayerTransform();
            return local && local == &localVehicleBehaviour->transform();
        }
        default:
            // Elsewhere a return leaves the car in place, so nothing is checked.
            return false;
    }
}

void InGameManager::Update() {
    if (Mode() == GameMode::MULTIPLAYER && !showedMultiplayerDisconnectedDialog && ConnectionLost()) {
        engine::Time::SetTimeScale(0);
        // The connection stays lost in the following frames, and this flag keeps the dialog from
        // opening again in each of them.
        showedMultiplayerDisconnectedDialog = true;
        DialogSystem::ShowDialog(true, Text("connectionError"), Text("networkConnectionLost"), Text("menu"),
                                 [] {
                                     // Undoes the stop made when the dialog was opened, before the
                                     // scene changes. The lambda captures nothing, so it does not
                                     // depend on the hub still existing.
                                     engine::Time::SetTimeScale(1);
                                     if (auto* loader = SceneLoader::Instance())
                                         loader->ChangeScene(GameScenes::MainMenu);
                                 });
    }
    // Counts scaled time, so it stands still while the time scale is 0. ParkingTimer and the
    // in-seconds mission both read it.
    if (!stopTimer) timePassed += engine::Time::deltaTime();
    // A car that fell out of the world goes back where a border exit would put it.
    if (HasFallenOutOfTheWorld()) ReturnWithNotice(kFellOutNotice);
    if (testDriveIsTiming && !PauseScreen::isPaused.get()) {
        testDriveTimeLeft -= engine::Time::deltaTime();
        // Raised before the end is tested, so the last value can be zero or a little below: 0.01
        // seconds left and a frame of 0.02 report -0.01.
        updateTestDriveTimer.Invoke(testDriveTimeLeft);
        if (testDriveTimeLeft <= 0) {
            // Cleared before the outcome is handled, so the drive completes once although the time
            // left stays at or below zero.
            testDriveIsTiming = false;
            OnTestDriveCompleted();
        }
    }
}

void InGameManager::OnDestroy() {
    // The partners hold handlers that point to this hub, and those that outlive it must lose them
    // now.
    UnsubscribePartners();
}

// ---- Outcomes ------------------------------------------------------------------------------------

std::string InGameManager::ParkingTimer() const {
    return ClockText(timePassed);
}

// The completed screen opens last, after the unlock, the payment, the missions and the experience,
// so that whatever it reads is already up to date.
void InGameManager::OnParkingLevelCompleted() {
    ShowObject(parkingSensor, false);
    GameModeManager* modes = Modes();
    levelReward = modes->levelReward;
    levelEXPReward = modes->levelExpReward;
    // levelIndex counts from 0, so completing index 4 unlocks index 5.
    if (auto levels = LevelData()) SaveSystemExtensions::UnlockParkingLevel(levels, modes->levelIndex + 1);
    // An empty reward pays nothing; the missions and the experience below count all the same.
    if (levelReward) CurrencyTransaction::Add(*levelReward, true);
    CountMission(Mission::CompleteParkingLevels, 1);
    CountMission(Mission::CompleteAParkingLevelInSeconds, RoundHalfToEven(timePassed));
    // Needs a parking manager that counted exactly 0 crashes. Without a manager the mission is not
    // credited.
    if (ParkingManager* parking = ParkingManager::Instance(); parking && parking->crashCount == 0)
        CountMission(Mission::CompleteALevelWithoutCrashing, 1);
    if (modes->GetActiveMap() == Map::MOUNTAIN) CountMission(Mission::CompleteMountainParkingLevels, 1);
    GainExp(levelEXPReward);
    PlaySound(ClipType::LevelSuccess);
    closeAllControllerButtons.Invoke();
    openParkingLevelCompletedScreen.Invoke(ParkingTimer());
}

void InGameManager::OnParkingLevelFailed(const std::string& reason) {
    PlaySound(ClipType::LevelFailed);
    // The reason goes out before the screen is opened, so the screen does not come up with the
    // text of an earlier failure.
    parkingChangeFailReasonText.Invoke(reason);
    closeAllControllerButtons.Invoke();
    openParkingAndDriftFailScreen.Invoke();
}

// Reuses the controller's garage setup to hold the car once a drift level has ended, whether won
// or lost. Does nothing without a car or a controller.
void InGameManager::FreezeCar() {
    if (!localVehicleBehaviour) return;
    if (VehicleController* controller = localVehicleBehaviour->CarController()) {
        controller->isGarageScene = true;
        controller->SetVehicleForGarage();
    }
}

// The unlock, the payment, the mission and the experience are handled at once. Only closing the
// buttons, the sound and the completed screen wait for kDriftResultDelay, so leaving the scene
// during the delay costs the player no progress.
void InGameManager::OnDriftLevelCompleted(int finalScore, const std::string& time) {
    FreezeCar();
    closeDriftInterface.Invoke();
    GameModeManager* modes = Modes();
    const int next = modes->levelIndex + 1;
    // levelIndex 2 leads to index 3. When a level is replayed, the next one is already unlocked
    // and is left alone, while the reward below is paid again.
    if (auto levels = LevelData(); levels && !SaveSystemExtensions::CheckDriftLevelIsUnlocked(levels, next))
        SaveSystemExtensions::UnlockDriftLevel(levels, next);
    if (modes->levelReward) CurrencyTransaction::Add(*modes->levelReward, true);
    CountMission(Mission::CompleteDriftLevels, 1);
    GainExp(modes->levelExpReward);
    // Bound to the hub: the call dies with the scene.
    engine::tween::DelayedCall(
        kDriftResultDelay,
        [this, finalScore, time] {
            // Runs after the handler has returned, which is why finalScore and time are captured
            // by value; a reference to the caller's string could be dangling by then.
            closeAllControllerButtons.Invoke();
            PlaySound(ClipType::LevelSuccess);
            openDriftLevelCompletedScreen.Invoke(finalScore, time);
        },
        true)
        .SetTarget(*this);
}

void InGameManager::OnDriftLevelFailed(const std::string& reason) {
    FreezeCar();
    // Parking and drift share one fail screen, but each sends its reason through an event of its
    // own, before that screen opens.
    driftChangeFailReasonText.Invoke(reason);
    closeAllControllerButtons.Invoke();
    openParkingAndDriftFailScreen.Invoke();
}

// The buttons close in any case. The completed screen is given the car's controller, so it stays
// closed when the car or the controller is missing.
void InGameManager::OnTestDriveCompleted() {
    closeAllControllerButtons.Invoke();
    if (!localVehicleBehaviour) return;
    if (VehicleController* controller = localVehicleBehaviour->CarController())
        openTestDriveCompletedscreen.Invoke(*controller, localVehicleBehaviour->carInfo);
}

// Puts the local car at the point, standing still. localVehicleBehaviour must be set, which
// ReturnToSpawnPoint and ReturnWithNotice check before calling. A car without a rigid body just
// has its transform moved.
void InGameManager::MoveCar(engine::Transform& point) {
    engine::Rigidbody* body = localVehicleBehaviour->Rigidbody();
    engine::Transform& car = localVehicleBehaviour->transform();
    if (!body) {
        car.SetPositionAndRotation(point.position(), point.rotation());
        CarTeleported();
        return;
    }
    // Both velocities are cleared, or the car would go on from the new place with its old speed
    // and spin.
    body->SetVelocity({});
    body->SetAngularVelocity({});
    // While kinematic, the body is not driven by forces or collisions, so physics does not work
    // against the jump. It must be switched back afterwards or the car could not drive.
    body->SetIsKinematic(true);
    car.SetPositionAndRotation(point.position(), point.rotation());
    body->SetIsKinematic(false);
    // The pose is written to the body as well as to the transform, so that the two agree.
    // SyncTransforms then passes the transform changes to physics at once, and queries made right
    // after the jump see the car in its new place.
    body->SetPosition(point.position());
    body->SetRotation(point.rotation());
    engine::Physics::SyncTransforms();
    CarTeleported();
}

// Tells the distance counter that the car jumped, so that the jump need not pass for distance
// driven. The counter is added in OnFreeDriveStarted; a car without one is skipped.
void InGameManager::CarTeleported() {
    if (!localVehicleBehaviour) return;
    if (auto* counter = localVehicleBehaviour->GetComponent<KMCalculator>()) counter->Teleported();
}

// The multiplayer counterpart of MoveCar, with the same precondition that localVehicleBehaviour is
// set. It moves the local network player's transform, or the car's own when there is no such
// player, but the rigid body is the local vehicle's in both cases. The body stays kinematic until
// the transform has its new pose too.
void InGameManager::MoveLocalPlayer(engine::Transform& point) {
    engine::Rigidbody* body = localVehicleBehaviour->Rigidbody();
    engine::Transform* player = LocalPlayerTransform();
    engine::Transform& moved = player ? *player : localVehicleBehaviour->transform();
    if (body) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->SetIsKinematic(true);
        body->SetPosition(point.position());
        body->SetRotation(point.rotation());
    }
    moved.SetPosition(point.position());
    moved.SetRotation(point.rotation());
    if (body) body->SetIsKinematic(false);
    engine::Physics::SyncTransforms();
}

// A given point moves the car there in any mode and without a notice; EventSpawnBehindFade uses
// this for the start of an event level. With null, the notice is shown and the mode decides where
// the car goes.
void InGameManager::ReturnToSpawnPoint(engine::Transform* customSpawnPoint) {
    if (!localVehicleBehaviour) return;
    if (customSpawnPoint) {
        MoveCar(*customSpawnPoint);
        return;
    }
    ReturnWithNotice(kLeftTheMapNotice);
}

// noticeKey is a language key, not the text itself. The notice is sent before a place is looked
// for, so the player sees it even in the modes that leave the car where it is, and when no spawn
// point is found.
void InGameManager::ReturnWithNotice(const char* noticeKey) {
    if (!localVehicleBehaviour) return;
    if (auto* notices = GameNotifications::Instance()) notices->SendNotification(Text(noticeKey));
    engine::Transform* point = nullptr;
    switch (Mode()) {
        case GameMode::MULTIPLAYER:
            if (SpawnPointManager* points = SpawnPointManager::Instance())
                point = points->GetSpawnPointForMultiplayer();
            // Leaves the switch for the error message below, since MoveLocalPlayer needs a point
            // to refer to.
            if (!point) break;
            MoveLocalPlayer(*point);
            return;
        case GameMode::FREEDRIVE: {
            // Points may have disappeared since OnFreeDriveStarted collected them, so the draw is
            // made among those still there. With 5 stored and 2 gone, the index runs from 0 to 2.
            std::vector<engine::Transform*> live;
            for (const auto& p : spawnPoints)
                if (p) live.push_back(p.get());
            if (!live.empty()) point = live[static_cast<size_t>(RandomIndex(static_cast<int>(live.size())))];
            break;
        }
        default:
            // The car stays where it is; only its body is woken.
            if (engine::Rigidbody* body = localVehicleBehaviour->Rigidbody()) {
                body->SetIsKinematic(true);
                body->SetIsKinematic(false);
            }
            return;
    }
    if (!point) {
        engine::Log::Error("InGameManager.ReturnToSpawnPoint: no spawn point to return the car to");
        return;
    }
    MoveCar(*point);
}

// Takes a plain number, so values outside Map are allowed and lead to the main menu: 2 gives the
// race track, 3 and -1 give "MainMenu". The names have to match those of the scenes.
std::string InGameManager::GetNextSceneName(int nextMap) {
    switch (nextMap) {
        case static_cast<int>(Map::CITY):
            return "Map_City";
        case static_cast<int>(Map::MOUNTAIN):
            return "Map_Mountain";
        case static_cast<int>(Map::RACETRACK):
            return "Map_RaceTrack";
        default:
            return "MainMenu";
    }
}

// ---- Free-drive events ---------------------------------------------------------------------------

void InGameManager::OnEnterEventArea(engine::Collider& eventArea) {
    auto* area = eventArea.GetComponent<InGameEvents>();
    if (!area) {
        engine::Log::Error("InGameManager.OnEnterEventArea: " + eventArea.gameObject().name() +
                           " has no InGameEvents");
        return;
    }
    using Event = InGameEvents::Event;
    // The reward is calculated before onEnterEventArea is raised at the end, so subscribers that
    // offer the event find it ready. If a calculation throws, the method returns and the event is
    // not offered.
    try {
        switch (area->freeDriveEvent) {
            case Event::TimeEvent:
                calculateTimeEventReward.Invoke(eventArea);
                break;
            case Event::ParkourEvent:
                calculateParkourEventReward.Invoke(eventArea);
                break;
            case Event::CheckpointEvent:
                calculateCheckpointEventReward.Invoke(eventArea);
                break;
            // A speed check is settled on entry with the speed of that moment, or 0 without a car
            // or controller. It returns here, so onEnterEventArea is not raised and there is
            // nothing to start.
            case Event::SpeedCheckEvent: {
                VehicleController* controller =
                    localVehicleBehaviour ? localVehicleBehaviour->CarController() : nullptr;
                onEnterSpeedCheckArea.Invoke(eventArea.gameObject(), controller ? controller->speed : 0.0f);
                return;
            }
        }
    } catch (const std::exception& e) {
        // Without its reward the area offers nothing.
        engine::Log::Error("InGameManager.OnEnterEventArea: " + eventArea.gameObject().name() + " (" +
                           InGameEvents::EventName(area->freeDriveEvent) + "_" +
                           std::to_string(area->levelNumber) + "): " + e.what());
        return;
    }
    onEnterEventArea.Invoke(eventArea);
}

void InGameManager::OnExitEventArea() {
    onExitEventArea.Invoke();
}

// First half of starting an event: takes back the area's offer, closes the buttons and the
// traffic, then hands the rest to the loading effect, which calls EventSpawnBehindFade. The
// callback is passed along and runs at the end of that second half. It is not called when the
// event cannot start.
void InGameManager::EventSpawn(InGameEvents& eventInfo, std::function<void()> callback) {
    onExitEventArea.Invoke();
    closeAllControllerButtons.Invoke();
    auto data = SaveSystem::PlayerData();
    if (data && data->SettingsData()->TrafficOn())
        if (auto* traffic = SetTrafficSpawnerParent::Instance()) traffic->CloseTraffic();
    if (openEventLoadingScreen.size() == 0) {
        // Nothing would ever call the start back: the player keeps driving.
        engine::Log::Error("InGameManager.EventSpawn: no loading effect, the event does not start");
        openAllButtons.Invoke();
        return;
    }
    // The hub or the event may be destroyed while the screen fades. The references are tested when
    // the effect calls back, and the start is dropped if either is gone.
    engine::Ref<InGameManager> self(this);
    engine::Ref<InGameEvents> info(&eventInfo);
    openEventLoadingScreen.Invoke([self, info, callback] {
        if (self && info) self->EventSpawnBehindFade(*info, callback);
    });
}

// Second half, run when the loading effect calls back. The kinds with a level spawn it and place
// the car while the view is covered, then ask for the loading screen to close. Time and checkpoint
// events open their interface from the callback of that closing, while parkour opens it
// beforehand.
void InGameManager::EventSpawnBehindFade(InGameEvents& eventInfo, const std::function<void()>& callback) {
    using Event = InGameEvents::Event;
    const Event kind = eventInfo.freeDriveEvent;
    PluginCenter::Send(AnalyticsEvents::FreeDriveEventStarted,
                       {AnalyticsEvents::StartedEvent, InGameEvents::EventName(kind)});
    CarBehaviour* car = localVehicleBehaviour.get();
    if (car && car->CarController()) car->CarController()->ResetCarManual();
    // Handed to callbacks that run after this method has returned, so it captures nothing and
    // looks up the manager when it is called.
    auto hideBanner = [] {
        if (auto* ads = ADSManager::Instance()) ads->HideBanner();
    };
    // The level and the car at its start (its first child), or false after a log line.
    auto spawnLevelAndPlaceCar = [&]() -> bool {
        engine::GameObject* level = nullptr;
        try {
            // No answer, a null level and an exception all leave level null and meet in the same
            // recovery below.
            level = spawnEventLevel.Invoke(eventInfo).value_or(nullptr);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("InGameManager.EventSpawn: ") + e.what());
        }
        if (!level || level->transform().childCount() == 0) {
            engine::Log::Error(std::string("InGameManager.EventSpawn: the ") + InGameEvents::EventName(kind) +
                               " level " + std::to_string(eventInfo.levelNumber) + " has no start");
            // A failed spawn must undo what EventSpawn did: the event manager is told to drop the
            // level, the loading screen closes, and then the buttons open so the player can drive
            // on. The cases below return at once on false, so nothing after them would do it.
            if (auto* events = InGameEventManager::Instance()) events->DestroyEventLevel(nullptr);
            engine::Ref<InGameManager> self(this);
            closeEventLoadingScreen.Invoke([self] {
                if (self) self->openAllButtons.Invoke();
            });
            return false;
        }
        // The point is not null, so this goes straight to MoveCar: no notice is shown, and the car
        // stands still at the start.
        ReturnToSpawnPoint(level->transform().GetChild(0));
        return true;
    };
    engine::Ref<InGameManager> self(this);
    engine::Ref<InGameEvents> info(&eventInfo);
    switch (kind) {
        case Event::TimeEvent:
            if (!spawnLevelAndPlaceCar()) return;
            closeEventLoadingScreen.Invoke([self, info, hideBanner] {
                if (!self || !info) return;
                // The stages are chained: the loading screen calls back, the interface opens, and
                // the controls follow when the interface calls its own callback. Until then the
                // buttons closed in EventSpawn stay closed. Each stage tests self again, because
                // the scene may end between them.
                self->openTimeInterface.Invoke(
                    [self] {
                        if (!self || !self->localVehicleBehaviour) return;
                        self->closeStartKillEngineButton.Invoke(*self->localVehicleBehaviour);
                        self->openExceptExtraButtons.Invoke();
                    },
                    *info);
                hideBanner();
            });
            break;
        case Event::ParkourEvent:
            if (!spawnLevelAndPlaceCar()) return;
            // Parkour gets the engine button and all the others, and waits for no callback from
            // its interface. Its controls are therefore requested before the loading screen is
            // told to close.
            if (car) openStartKillEngineButton.Invoke(*car);
            openParkourInterface.Invoke(eventInfo);
            openAllButtons.Invoke();
            closeEventLoadingScreen.Invoke(hideBanner);
            break;
        case Event::CheckpointEvent:
            if (!spawnLevelAndPlaceCar()) return;
            // Done while the view is still covered; a time event closes this button only when its
            // interface calls back.
            if (car) closeStartKillEngineButton.Invoke(*car);
            closeEventLoadingScreen.Invoke([self, info, hideBanner] {
                if (!self || !info) return;
                self->openCheckpointInterface.Invoke(
                    [self] {
                        if (self) self->openExceptExtraButtons.Invoke();
                    },
                    *info);
                hideBanner();
            });
            break;
        // A speed check has no level to spawn and is dealt with in OnEnterEventArea, so only the
        // caller's callback remains to be run.
        case Event::SpeedCheckEvent:
            break;
    }
    // Reached only when the level stands and the car is placed, or for a speed check. The loading
    // screen's callbacks above may still be waiting at this point. An empty function is skipped,
    // since calling one would throw.
    if (callback) callback();
}

void InGameManager::OnEventCompleted(InGameEvents::Event eventType, int reward, int expReward,
                                     const std::string& timeEventTimerString) {
    closeAllControllerButtons.Invoke();
    // Free drive pays the event from the completed screen's continue button; this only lets the
    // level system check for a level-up.
    GainExp(levelEXPReward);
    PluginCenter::Send(AnalyticsEvents::FreeDriveEventCompleted,
                       {AnalyticsEvents::CompletedEvent, InGameEvents::EventName(eventType)});
    using Event = InGameEvents::Event;
    // The three completed screens get the same arguments, with the timer string passed along for
    // each kind. The reward and the experience are handed over as numbers and are not paid in this
    // method.
    switch (eventType) {
        case Event::TimeEvent:
            openTimeEventCompletedScreen.Invoke(eventType, reward, expReward, timeEventTimerString);
            break;
        case Event::ParkourEvent:
            openParkourEventCompletedScreen.Invoke(eventType, reward, expReward, timeEventTimerString);
            break;
        case Event::CheckpointEvent:
            openCheckpointEventCompletedScreen.Invoke(eventType, reward, expReward, timeEventTimerString);
            break;
        case Event::SpeedCheckEvent:
            break;
    }
}

// One fail screen serves all kinds of event, and the kind goes into the analytics entry alone. The
// saved progress is not touched.
void InGameManager::OnEventFailed(InGameEvents::Event eventType) {
    PluginCenter::Send(AnalyticsEvents::FreeDriveEventFailed,
                       {AnalyticsEvents::FailedEvent, InGameEvents::EventName(eventType)});
    closeAllControllerButtons.Invoke();
    openEventFailScreen.Invoke();
}

void InGameManager::OnCollectMysteryReward(MysteryReward& mysteryReward) {
    engine::GameObject& pickup = mysteryReward.gameObject();
    // A pickup pays once: a second touch in the same frame, or one the record already has, is ignored.
    if (!pickup.activeInHierarchy()) return;
    const Map map = Modes() ? Modes()->GetActiveMap() : Map::CITY;
    // The place among its siblings identifies a pickup in the saved record. Adding, removing or
    // reordering objects under the same parent changes which pickups count as found for existing
    // saves.
    const int index = pickup.transform().GetSiblingIndex();
    auto data = SaveSystem::PlayerData();
    auto events = data ? data->EventSystemData() : nullptr;
    // Found pickups are recorded for the city and the mountain only, so on the race track one is
    // hidden without paying.
    if (map == Map::RACETRACK) {
        pickup.SetActive(false);
        return;
    }
    const bool city = map == Map::CITY;
    const bool known = city ? SaveSystemExtensions::IsMysteryIndexFoundedInCity(events, index)
                            : SaveSystemExtensions::IsMysteryIndexFoundedInMountain(events, index);
    // The player already has this one from an earlier game, so it just disappears, with no claim
    // and no event.
    if (known) {
        pickup.SetActive(false);
        return;
    }
    // Claimed before the event is raised, so subscribers meet a reward that has already been
    // claimed.
    mysteryReward.ClaimReward();
    onCollectMysteryReward.Invoke(mysteryReward);
    PluginCenter::Send(city ? AnalyticsEvents::MysteryReward_City_Collected
                            : AnalyticsEvents::MysteryReward_Mountain_Collected);
    if (events) {
        const auto& saved = city ? events->IndexesOfFoundedMysteryRewardsInCity()
                                 : events->IndexesOfFoundedMysteryRewardsInMountain();
        // The setter receives a new list, not an edit of the saved one, and a missing list starts
        // empty. With 2 and 5 saved and pickup 7 touched, the stored list becomes 2, 5, 7.
        auto found = std::make_shared<std::vector<int>>(saved ? *saved : std::vector<int>());
        found->push_back(index);
        if (city)
            events->SetIndexesOfFoundedMysteryRewardsInCity(found);
        else
            events->SetIndexesOfFoundedMysteryRewardsInMountain(found);
    }
    // This makes the activeInHierarchy test at the top reject a second touch, also when there is
    // no player data to record the index in.
    pickup.SetActive(false);
}
