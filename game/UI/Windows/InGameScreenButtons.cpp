#include "UI/Windows/InGameScreenButtons.h"

#include <stdexcept>
#include <string>

#include "Car/VehicleController.h"
#include "Core/CurrencyTransaction.h"
#include "Core/SceneLoader.h"
#include "Game/DriftManager.h"
#include "Game/InGameEventManager.h"
#include "Game/InGameEvents.h"
#include "Game/ParkingManager.h"
#include "Game/SpawnPointManager.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "Network/GameNetworkManager.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "UI/Game/ControllerButtons.h"
#include "UI/Game/EventLoadingEffect.h"
#include "UI/Windows/InGameInterfaceManager.h"
#include "UI/Windows/ParkingAndDriftFailScreen.h"
#include "UI/Windows/PauseScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/Extensions.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

GameModeManager& Modes() {
    GameModeManager* modes = GameModeManager::Instance();
    if (!modes) throw std::runtime_error("InGameScreenButtons: no GameModeManager");
    return *modes;
}

void NotifyText(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    DialogSystem::Notify(language ? language->GetValue(key) : key);
}

void ChangeScene(int buildIndex) {
    if (auto* loader = SceneLoader::Instance()) loader->ChangeScene(buildIndex);
}

// One step of a chain: the partner calls back when it is done; without a partner in the scene the
// chain goes on at once, so that it never stops half-way (behind a black fade, say).
template <typename List>
void Step(List& list, std::function<void()> then) {
    if (list.empty())
        then();
    else
        list.Invoke(std::move(then));
}

// A level is skipped or left for the next one: its number counts from 1.
int LevelNumber() {
    return Modes().levelIndex + 1;
}
}  // namespace

int InGameScreenButtons::SkipLevelPrice(int levelIndex) {
    return (levelIndex + 1) / 10 + 1;
}

int InGameScreenButtons::SkipLevelPrice() {
    return SkipLevelPrice(Modes().levelIndex);
}

int InGameScreenButtons::NextSceneIndex(int nextMap) {
    switch (nextMap) {
        case static_cast<int>(Map::CITY):
        case static_cast<int>(Map::MOUNTAIN):
        case static_cast<int>(Map::RACETRACK):
            return nextMap + GameScenes::MapCity;
        default:
            return 1;
    }
}

// ---- Partners ------------------------------------------------------------------------------------

void InGameScreenButtons::Start() {
    if (auto* hub = InGameManager::Instance()) {
        hub->SubscribeInGameScreenButtons(*this);
        isSubscribedInGameManager = true;
    }
    if (auto* events = InGameEventManager::Instance()) {
        events->SubscribeInGameScreenButtons(*this);
        isSubscribedInGameEventManager = true;
    }
    if (auto* loading = engine::FindObjectOfType<EventLoadingEffect>(true)) {
        loading->SubscribeInGameScreenButtons(*this);
        isSubscribedEventLoadingEffect = true;
    }
    if (auto* buttons = ControllerButtons::Instance()) {
        buttons->SubscribeScreenButtons(*this);
        isSubscribedControllerButtons = true;
    }
    if (auto* failScreen = engine::FindObjectOfType<ParkingAndDriftFailScreen>(true))
        failScreen->SubscribeParkingAndDriftFailScreen(*this);
}

void InGameScreenButtons::OnDestroy() {
    if (isSubscribedInGameManager)
        if (auto* hub = InGameManager::Instance()) hub->UnsubscribeInGameScreenButtons(*this);
    if (isSubscribedInGameEventManager)
        if (auto* events = InGameEventManager::Instance()) events->UnsubscribeInGameScreenButtons(*this);
    if (isSubscribedEventLoadingEffect)
        if (auto* loading = engine::FindObjectOfType<EventLoadingEffect>(true))
            loading->UnsubscribeInGameScreenButtons(*this);
    if (isSubscribedControllerButtons)
        if (auto* buttons = ControllerButtons::Instance()) buttons->UnsubscribeScreenButtons(*this);
    isSubscribedInGameManager = isSubscribedInGameEventManager = isSubscribedEventLoadingEffect =
        isSubscribedControllerButtons = false;
}

// ---- Leaving and going on ------------------------------------------------------------------------

void InGameScreenButtons::RestoreTimeAndVolume() {
    engine::audio::AudioListener::SetVolume(PauseScreen::SettingsVolume());
    engine::Time::SetTimeScale(1);
}

void InGameScreenButtons::OnClickMainMenuButton() {
    engine::Time::SetTimeScale(1);
    if (auto* loader = SceneLoader::Instance()) loader->ChangeScene(std::string("MainMenu"));
}

void InGameScreenButtons::GoToNextLevel() {
    GameModeManager& modes = Modes();
    const bool parking = modes.gameMode == GameMode::PARKING;
    const int i = modes.levelIndex;
    Cost reward;
    int exp = 0;
    Map map = Map::CITY;
    try {
        if (parking) {
            map = modes.GetParkingLevelMapAt(i + 1);
            reward = modes.GetParkingLevelRewardAt(i + 1);
            exp = modes.GetParkingLevelEXPRewardAt(i + 1);
        } else {
            map = modes.GetDriftLevelMapAt(i + 1);
            reward = modes.GetDriftLevelRewardAt(i + 1);
            exp = modes.GetDriftLevelEXPRewardAt(i + 1);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(
            std::string(parking ? "OnClickNextLevelButton0: " : "OnClickNextLevelButton1: ") +
            std::to_string(i) + " : " + e.what());
    }
    modes.SetReward(reward);
    modes.SetExpReward(exp);
    modes.SetLevelIndex(i + 1);
    modes.ChooseMap(map);
    ChangeScene(NextSceneIndex(static_cast<int>(map)));
}

void InGameScreenButtons::OnClickNextLevelButton() {
    const GameMode mode = Modes().gameMode;
    if (mode != GameMode::PARKING && mode != GameMode::DRIFT) return;
    GoToNextLevel();
}

void InGameScreenButtons::OnClickSkipLevel() {
    GameModeManager& modes = Modes();
    const int price = SkipLevelPrice(modes.levelIndex);
    auto data = SaveSystem::PlayerData();
    const bool parking = modes.gameMode == GameMode::PARKING;
    const auto& maps = parking ? modes.parkingLevelMaps : modes.driftLevelMaps;
    if (!data || data->Gold() < price) {
        NotifyText("notEnoughMoney");
    } else if (modes.gameMode != GameMode::PARKING && modes.gameMode != GameMode::DRIFT) {
        // Only levels are skipped.
    } else if (!Extensions::HaveIndex(maps, modes.levelIndex + 1)) {
        // The last level: nothing to skip to, so nothing is paid.
        engine::Log::Error("InGameScreenButtons.OnClickSkipLevel: no level after " +
                           std::to_string(modes.levelIndex));
    } else {
        CurrencyTransaction::Substract(price, Currency::Gold);
        const int level = LevelNumber();
        if (parking) {
            PluginCenter::Send(AnalyticsEvents::SkipLevelParking(level));
            SaveSystemExtensions::UnlockParkingLevel(data->LevelSystemData(), level);
        } else {
            PluginCenter::Send(AnalyticsEvents::SkipLevelDrift(level));
            SaveSystemExtensions::UnlockDriftLevel(data->LevelSystemData(), level);
        }
        RestoreTimeAndVolume();
        GoToNextLevel();
        return;
    }
    RestoreTimeAndVolume();
}

void InGameScreenButtons::OnClickRestartButton() {
    const GameMode mode = Modes().gameMode;
    InGameEventManager* events = InGameEventManager::Instance();
    engine::Time::SetTimeScale(1);
    switch (mode) {
        case GameMode::PARKING:
        case GameMode::DRIFT:
            ChangeScene(engine::SceneManager::GetActiveScene().buildIndex());
            break;
        case GameMode::FREEDRIVE:
            if (events && events->currentlyPlayingEvent != 0)
                RestartEventSequence();
            else
                ChangeScene(engine::SceneManager::GetActiveScene().buildIndex());
            break;
        case GameMode::MULTIPLAYER:
            RestartMultiplayer();
            break;
        case GameMode::TESTDRIVE:
            break;
    }
}

void InGameScreenButtons::RestartEventSequence() {
    engine::Ref<InGameScreenButtons> self(this);
    Step(openLoadingEffect, [self] {
        if (!self) return;
        Step(self->onLeaveEvent, [self] {
            if (!self) return;
            auto done = [self] {
                PauseScreen::CloseIfPaused();
                if (self) Step(self->closeLoadingEffect, [] {});
            };
            InGameEvents* eventInfo = self->restartEventInfo.get();
            if (!eventInfo || self->restartEvent.empty()) {
                // Back to the game without the event rather than behind the black fade.
                engine::Log::Error("InGameScreenButtons.OnClickRestartButton: no event to start again");
                return done();
            }
            self->restartEvent.Invoke(*eventInfo, done);
        });
    });
}

void InGameScreenButtons::RestartMultiplayer() {
    GameNetworkManager* network = GameNetworkManager::Instance();
    SpawnPointManager* points = SpawnPointManager::Instance();
    VehicleController* car = network ? network->localPlayerController.get() : nullptr;
    engine::Transform* point = points ? points->GetSpawnPointForMultiplayer() : nullptr;
    if (car && point) {
        engine::Rigidbody* body = car->gameObject().GetComponent<engine::Rigidbody>();
        if (body) {
            body->SetIsKinematic(true);
            body->SetVelocity({});
            body->SetAngularVelocity({});
            body->SetPosition(point->position());
            body->SetRotation(point->rotation());
        }
        car->transform().SetPositionAndRotation(point->position(), point->rotation());
        if (body) body->SetIsKinematic(false);
        engine::Physics::SyncTransforms();
    }
    PauseScreen::CloseIfPaused();
}

void InGameScreenButtons::LeaveEventSequence() {
    engine::Ref<InGameScreenButtons> self(this);
    Step(openLoadingEffect, [self] {
        if (!self) return;
        if (auto* interfaces = InGameInterfaceManager::Instance()) interfaces->CloseAllInterface();
        if (auto* screens = ScreenManager::Instance()) screens->CloseAllScreens();
        self->returnSpawnPoint.Invoke(nullptr);
        Step(self->closeLoadingEffect, [self] {
            if (!self) return;
            Step(self->onLeaveEvent, [self] {
                if (self) self->openControllerButtons.Invoke();
            });
        });
    });
}

void InGameScreenButtons::OnClickLeaveEventButton() {
    engine::Time::SetTimeScale(1);
    LeaveEventSequence();
    engine::audio::AudioListener::SetVolume(PauseScreen::SettingsVolume());
}

void InGameScreenButtons::OnClickContinueButton() {
    GameModeManager& modes = Modes();
    if (modes.levelReward) CurrencyTransaction::Add(*modes.levelReward, true);
    if (auto* levels = UserLevelSystem::Instance()) levels->GainExp(modes.levelExpReward, true);
    engine::Time::SetTimeScale(1);
    LeaveEventSequence();
}

// ---- Rewarded videos -----------------------------------------------------------------------------

void InGameScreenButtons::OnClickDoubleRewardButton(engine::ui::Button& button) {
    ADSManager* ads = ADSManager::Instance();
    if (!ads || videoPending_) return;
    videoPending_ = true;
    button.SetInteractable(false);
    engine::Ref<InGameScreenButtons> self(this);
    engine::Ref<engine::ui::Button> pressed(&button);
    ads->ShowRewarded([self, pressed](bool rewarded) {
        if (!self) return;
        self->videoPending_ = false;
        if (rewarded) {
            if (pressed) self->DoubleRewarded(*pressed);
        } else {
            if (pressed) pressed->SetInteractable(true);
            NotifyText("couldNotGetReward");
        }
    });
}

void InGameScreenButtons::DoubleRewarded(engine::ui::Button& button) {
    GameModeManager& modes = Modes();
    PluginCenter::Send(AnalyticsEvents::DoubleRewardLevelFinish(EnumName(modes.gameMode).value_or("")));
    // Once more, as the parking result's own button pays: twice the reward in all.
    if (modes.levelReward) CurrencyTransaction::Add(*modes.levelReward, true);
    if (auto* missions = DailyMissionsManager::Instance())
        missions->AddValue(DailyMissionsManager::MissionType::DoubleYourRewardByWatchingAVideo, 1);
    button.SetInteractable(false);
}

void InGameScreenButtons::OnClickContinueFreeButton() {
    ADSManager* ads = ADSManager::Instance();
    if (!ads || videoPending_) return;
    videoPending_ = true;
    engine::Ref<InGameScreenButtons> self(this);
    ads->ShowRewarded([self](bool rewarded) {
        if (!self) return;
        self->videoPending_ = false;
        if (rewarded)
            self->ContinueFreeReward();
        else
            NotifyText("couldNotGetReward");
    });
}

void InGameScreenButtons::ContinueFreeReward() {
    engine::Time::SetTimeScale(1);
    GameModeManager& modes = Modes();
    const int level = LevelNumber();
    if (modes.gameMode == GameMode::PARKING) {
        if (auto* parking = ParkingManager::Instance()) parking->SetCrashCount(0);
        PluginCenter::Send(AnalyticsEvents::ContinueFreeParking(level));
        openControllerButtons.Invoke();
    } else if (modes.gameMode == GameMode::DRIFT) {
        if (auto* drift = DriftManager::Instance()) drift->SetTotalTime(DriftManager::kContinueTime);
        // The hub froze the car when the level failed.
        InGameManager* hub = InGameManager::Instance();
        if (VehicleController* car =
                hub && hub->localVehicleBehaviour ? hub->localVehicleBehaviour->CarController() : nullptr) {
            car->isGarageScene = false;
            car->brakeInput = 0;
            car->handbrakeInput = 0;
            if (!car->engineRunning) car->StartEngine();
        }
        PluginCenter::Send(AnalyticsEvents::ContinueFreeDrift(level));
        openDriftButtons.Invoke();
    }
    closeFailScreen.Invoke();
}
