/*
 * Runs the free-drive events from the offer to the payout. When the car enters an event area,
 * SetEventInfo writes the next level's number, reward and time into that area; SpawnEventLevel
 * then builds the level, and a start call from the matching interface sets the clock going. Update
 * counts down and reports a timeout, while the trigger handlers follow checkpoints and finish
 * lines and report success through the flare's callback. DestroyEventLevel clears the run and
 * brings the areas back. Speed checks and mystery pickups need no level and are handled apart from
 * this.
 */
#include "Game/InGameEventManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "Car/CarCollisionAndTriggerManager.h"
#include "Core/CurrencyTransaction.h"
#include "Game/CheckpointComingTime.h"
#include "Game/MysteryReward.h"
#include "Game/RandomIndex.h"
#include "Game/SetTrafficSpawnerParent.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/Game/CheckpointEventInterface.h"
#include "UI/Game/FlareEffect.h"
#include "UI/Game/TimeEventInterface.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "UI/Windows/SpeedEventPopup.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"

namespace {
using Event = InGameEvents::Event;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Mission = DailyMissionsManager::MissionType;

constexpr engine::Color kCheckpointColor{0.62f, 0.88f, 0, 0.77f};
constexpr engine::Color kFinishColor{1, 0, 0, 1};

GameModeManager* Modes() {
    return GameModeManager::Instance();
}

bool InFreeDrive() {
    return Modes() && Modes()->GetActiveMode() == GameMode::FREEDRIVE;
}

std::shared_ptr<SaveSystemDataArchitecture::EventSystemData> EventData() {
    auto data = SaveSystem::PlayerData();
    return data ? data->EventSystemData() : nullptr;
}

void CountMission(Mission mission) {
    if (auto* missions = DailyMissionsManager::Instance()) missions->AddValue(mission, 1);
}

// The material colour of every mesh renderer among the object's children.
void ColourChildren(engine::GameObject& object, engine::Color color) {
    // Looks at direct children only; a child without a mesh renderer or a material is passed over.
    for (engine::Transform* child : object.transform().children())
        if (auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>())
            if (auto material = renderer->material()) material->SetColor(engine::Material::kColor, color);
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// The checkpoints of a level: the children of its second child.
std::vector<engine::Ref<engine::GameObject>> CheckpointsOf(engine::GameObject& level) {
    std::vector<engine::Ref<engine::GameObject>> out;
    // A level too small to have a holder is logged and gives an empty list, so the spawn goes on
    // without checkpoints.
    if (level.transform().childCount() < 2) {
        engine::Log::Error("InGameEventManager: the level " + level.name() + " has no checkpoints");
        return out;
    }
    engine::Transform* holder = level.transform().GetChild(1);
    // The order of the children is the order of the race: callers treat the last entry as the
    // finish.
    for (int i = 0; i < holder->childCount(); ++i) out.emplace_back(&holder->GetChild(i)->gameObject());
    return out;
}

// The level number at the end of an id ("TimeEvent_3" gives 3), or 0.
int LevelNumberOf(const std::string& id, const std::string& kind) {
    const std::string prefix = kind + "_";
    // A search limited to position 0 is a prefix test, so the kind must open the id.
    if (id.rfind(prefix, 0) != 0) return 0;
    try {
        size_t used = 0;
        const int n = std::stoi(id.substr(prefix.size()), &used);
        // The whole rest of the id must be digits that stoi consumed: for "TimeEvent_3b" it reads
        // 3 but uses one of two characters, so the result is 0.
        return used == id.size() - prefix.size() ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

// ---- Partners ------------------------------------------------------------------------------------

void InGameEventManager::SubscribeInGameManager(InGameManager& inGameManager) {
    // The subscriptions are keyed by this object, which is how the Remove calls below find them
    // without keeping the lambdas.
    inGameManager.spawnEventLevel.Add(this, [this](InGameEvents& info) { return SpawnEventLevel(info); });
    inGameManager.onEnterSpeedCheckArea.Add(
        this, [this](engine::GameObject& area, float speed) { SpeedCheck(area, speed); });
    inGameManager.calculateCheckpointEventReward.Add(
        this, [this](engine::Collider& area) { SetCheckpointEventInfo(area); });
    inGameManager.calculateParkourEventReward.Add(
        this, [this](engine::Collider& area) { SetParkourEventInfo(area); });
    inGameManager.calculateTimeEventReward.Add(this,
                                               [this](engine::Collider& area) { SetTimeEventInfo(area); });
}

void InGameEventManager::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.spawnEventLevel.Remove(this);
    inGameManager.onEnterSpeedCheckArea.Remove(this);
    inGameManager.calculateCheckpointEventReward.Remove(this);
    inGameManager.calculateParkourEventReward.Remove(this);
    inGameManager.calculateTimeEventReward.Remove(this);
}

void InGameEventManager::SubscribeCarCollisionAndTriggerManager(
    CarCollisionAndTriggerManager& triggerManager) {
    // Time trials and checkpoint races share this one trigger, so the handler has to work out
    // which event is running.
    triggerManager.onEnterCheckpoint.Add(
        this, [this](engine::Collider& checkpoint) { CheckWhichEventsCheckpoint(checkpoint); });
    triggerManager.onFinishedParkourMode.Add(
        this, [this](engine::Collider& finishLine) { OnParkourEventCompleted(finishLine); });
}

void InGameEventManager::UnsubscribeCarCollisionAndTriggerManager(
    CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onEnterCheckpoint.Remove(this);
    triggerManager.onFinishedParkourMode.Remove(this);
}

void InGameEventManager::SubscribeTimeEventInterface(TimeEventInterface& timeEventInterface) {
    timeEventInterface.startEvent.Add(this, [this](InGameEvents& eventInfo) { StartTimeEvent(eventInfo); });
}

void InGameEventManager::UnsubscribeTimeEventInterface(TimeEventInterface& timeEventInterface) {
    timeEventInterface.startEvent.Remove(this);
}

void InGameEventManager::SubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface) {
    checkpointEventInterface.startEvent.Add(this, [this] { StartCheckpointEvent(); });
}

void InGameEventManager::UnsubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface) {
    checkpointEventInterface.startEvent.Remove(this);
}

// Each flag is set only when its partner was found, and UnsubscribePartners leaves out the ones
// that were not.
void InGameEventManager::SubscribePartners() {
    if (auto* popup = engine::FindObjectOfType<SpeedEventPopup>(true)) {
        popup->SubscribeInGameEventManager(*this);
        isSubscribedSpeedEventPopup = true;
    }
    if (auto* flare = engine::FindObjectOfType<FlareEffect>(true)) {
        flare->SubscribeInGameEventManager(*this);
        isSubscribedEventFlare = true;
    }
    if (auto* hud = engine::FindObjectOfType<TimeEventInterface>(true)) {
        hud->SubscribeInGameEventManager(*this);
        isSubscribedTimeEventInterface = true;
    }
    if (auto* hud = engine::FindObjectOfType<CheckpointEventInterface>(true)) {
        hud->SubscribeInGameEventManager(*this);
        isSubscribedCheckpointEventInterface = true;
    }
    if (auto* hub = InGameManager::Instance()) {
        hub->SubscribeInGameEventManager(*this);
        isSubscribedInGameManager = true;
    }
}

void InGameEventManager::UnsubscribePartners() {
    // Partners are looked up again instead of being remembered, so one destroyed earlier in the
    // scene's teardown is simply skipped.
    if (isSubscribedSpeedEventPopup)
        if (auto* popup = engine::FindObjectOfType<SpeedEventPopup>(true))
            popup->UnsubscribeInGameEventManager(*this);
    if (isSubscribedEventFlare)
        if (auto* flare = engine::FindObjectOfType<FlareEffect>(true))
            flare->UnsubscribeInGameEventManager(*this);
    if (isSubscribedInGameManager)
        if (auto* hub = InGameManager::Instance()) hub->UnsubscribeInGameEventManager(*this);
    if (isSubscribedCheckpointEventInterface)
        if (auto* hud = engine::FindObjectOfType<CheckpointEventInterface>(true))
            hud->UnsubscribeInGameEventManager(*this);
    if (isSubscribedTimeEventInterface)
        if (auto* hud = engine::FindObjectOfType<TimeEventInterface>(true))
            hud->UnsubscribeInGameEventManager(*this);
    // Cleared so that a second call does nothing.
    isSubscribedSpeedEventPopup = isSubscribedEventFlare = isSubscribedInGameManager = false;
    isSubscribedCheckpointEventInterface = isSubscribedTimeEventInterface = false;
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void InGameEventManager::Awake() {
    SetInstance();
    // The levels of each kind must run 1..count: the offer walks them by number.
    for (const char* kind : {"TimeEvent", "ParkourEvent", "CheckpointEvent"}) {
        std::set<int> numbers;
        int count = 0;
        for (const auto& level : eventLevels) {
            if (level.id.find(kind) == std::string::npos) continue;
            // Counted even when the number cannot be read: such an id goes into the set as 0 and
            // so shows up below as a gap.
            ++count;
            numbers.insert(LevelNumberOf(level.id, kind));
        }
        // With levels 1, 2 and 4 the count is 3 and number 3 is reported. Only the first gap of a
        // kind is logged, and the game carries on.
        for (int n = 1; n <= count; ++n)
            if (!numbers.count(n)) {
                engine::Log::Error(std::string("InGameEventManager: the ") + kind +
                                   " levels do not run from 1 to " + std::to_string(count) + ": " + kind +
                                   "_" + std::to_string(n) + " is missing");
                break;
            }
    }
}

void InGameEventManager::Start() {
    SubscribePartners();
    // Free drive only, and the race track has no events.
    const bool shown = InFreeDrive() && Modes()->GetActiveMap() != Map::RACETRACK;
    Show(eventAreasParent, shown);
    Show(mysteryRewardsParent, shown);
    // Sets the pickups themselves, whether or not their parent was just shown.
    MysteryRewardOnOff();
}

void InGameEventManager::OnDestroy() {
    UnsubscribePartners();
}

// ---- Offering a level ----------------------------------------------------------------------------

const EventLevel* InGameEventManager::FindLevel(const std::string& id) const {
    // The pointer goes into eventLevels, so it holds only while that list is unchanged.
    for (const auto& level : eventLevels)
        if (level.id == id) return &level;
    return nullptr;
}

void InGameEventManager::SetEventInfo(engine::Collider& eventArea, const std::string& kind, bool timed) {
    // The offer is stored in the area's own component; without one there is nowhere to put it, and
    // the previous offer stays in force.
    auto* area = eventArea.GetComponent<InGameEvents>();
    if (!area) {
        engine::Log::Error("InGameEventManager: the event area " + eventArea.gameObject().name() +
                           " has no InGameEvents");
        return;
    }
    auto data = EventData();
    // Stays 0 without player data, which makes level 1 the offer.
    int done = 0;
    if (data) {
        done = kind == "TimeEvent"      ? data->TimeEventLastUnlockedLevel()
               : kind == "ParkourEvent" ? data->ParkourEventLastUnlockedLevel()
                                        : data->CheckpointEventLastUnlockedLevel();
    }
    // The saved number is the last level finished: after level 2, level 3 is offered.
    int n = done + 1;
    const EventLevel* level = FindLevel(kind + "_" + std::to_string(n));
    if (!level) {
        // Every level of the kind is done: any of them again.
        int count = 0;
        // RandomIndex counts from 0, so with five levels the draw gives 1 to 5. This relies on the
        // numbering without gaps that Awake checks.
        for (const auto& l : eventLevels) count += l.id.find(kind) != std::string::npos;
        n = RandomIndex(count) + 1;
        level = FindLevel(kind + "_" + std::to_string(n));
    }
    // Everything is read before the area changes: a missing reward entry leaves it as it was.
    const std::optional<Cost> reward = level ? std::optional<Cost>(level->EventReward()) : std::nullopt;
    const int exp = level ? level->EventEXP() : area->expReward;
    // SpawnEventLevel puts this number into the template path.
    area->levelNumber = n;
    if (reward) area->reward = *reward;
    area->expReward = exp;
    if (level && timed) {
        // The area's copy is the one StartTimeEvent starts the clock from.
        area->time = level->eventTime;
        timeEventTimeCounter = level->eventTime;
    }
    // Read back from the area, so when no level was found its earlier values are used. The finish
    // handlers report these two numbers, which stay until the next offer.
    eventReward = area->Reward().price;
    eventExp = area->expReward;
}

void InGameEventManager::SetTimeEventInfo(engine::Collider& eventArea) {
    SetEventInfo(eventArea, "TimeEvent", true);
}

void InGameEventManager::SetParkourEventInfo(engine::Collider& eventArea) {
    SetEventInfo(eventArea, "ParkourEvent", false);
}

void InGameEventManager::SetCheckpointEventInfo(engine::Collider& eventArea) {
    SetEventInfo(eventArea, "CheckpointEvent", false);
}

// ---- Spawning and removing -----------------------------------------------------------------------

engine::GameObject* InGameEventManager::LoadLevel(const std::string& path, engine::Transform& parent,
                                                  InGameEvents& eventInfo) {
    // The mode manager is given the payout before the level exists, so whatever wakes up with the
    // level can already read it.
    if (GameModeManager* modes = Modes()) {
        modes->SetReward(eventInfo.Reward());
        modes->SetExpReward(eventInfo.expReward);
    }
    engine::GameObject* level = engine::Instantiate(path, &parent);
    // Throws instead of returning null, which lets the callers use the result without a check.
    if (!level) throw std::runtime_error("InGameEventManager.SpawnEventLevel: no level at " + path);
    return level;
}

engine::GameObject* InGameEventManager::SpawnEventLevel(InGameEvents& eventInfo) {
    // The areas stay hidden for the whole event; DestroyEventLevel shows them again.
    Show(eventAreasParent, false);
    const std::string number = std::to_string(eventInfo.levelNumber);
    switch (eventInfo.freeDriveEvent) {
        case Event::TimeEvent: {
            if (!timeLevelsParent) return nullptr;
            // A time trial already under the parent is used again and reset by the lines below, so
            // a repeated request restarts the course without building it or setting the reward
            // again.
            engine::GameObject* level =
                timeLevelsParent->childCount() > 0
                    ? &timeLevelsParent->GetChild(0)->gameObject()
                    : LoadLevel("Events/TimeEventLevels/TimeEvent_" + number, *timeLevelsParent, eventInfo);
            level->SetActive(true);
            timeEventCheckpoints = CheckpointsOf(*level);
            // Everything is shown except the last: with four checkpoints, indexes 0 to 2 are
            // visible and index 3 waits for OnEnterTimeEventCheckpoint to reveal it.
            for (auto& checkpoint : timeEventCheckpoints) checkpoint->SetActive(true);
            if (!timeEventCheckpoints.empty()) timeEventCheckpoints.back()->SetActive(false);
            timeEventCurrentCheckpoint = 0;
            timeEventCheckpointsEntered_.clear();
            // The codes used here are 0 for no event, 1 for a checkpoint race, 2 for a time trial
            // and 3 for a parkour course. They do not match the values of EventLevel::EventMode,
            // and DestroyEventLevel switches on them.
            currentlyPlayingEvent = 2;
            return level;
        }
        case Event::ParkourEvent: {
            if (!parkourLevelsParent) return nullptr;
            // Unlike a time trial, a course that is already there is returned untouched, and a
            // finish already taken stays taken.
            if (parkourLevelsParent->childCount() > 0) return &parkourLevelsParent->GetChild(0)->gameObject();
            engine::GameObject* level = LoadLevel("Events/ParkourEventLevels/ParkourEvent_" + number,
                                                  *parkourLevelsParent, eventInfo);
            level->SetActive(true);
            parkourFinishTaken_ = false;
            currentlyPlayingEvent = 3;
            return level;
        }
        case Event::CheckpointEvent: {
            if (!checkpointLevelsParent) return nullptr;
            // A race that is already there is returned as it stands, with its progress kept.
            if (checkpointLevelsParent->childCount() > 0)
                return &checkpointLevelsParent->GetChild(0)->gameObject();
            engine::GameObject* level = LoadLevel("Events/CheckpointEventLEvels/CheckpointEvent_" + number,
                                                  *checkpointLevelsParent, eventInfo);
            level->SetActive(true);
            checkpointEventCheckpoints = CheckpointsOf(*level);
            // A race shows one checkpoint at a time: all are hidden and given the normal colour
            // here, then the first is switched on. The finish gets its own colour later, when the
            // checkpoint before it is entered.
            for (auto& checkpoint : checkpointEventCheckpoints) {
                checkpoint->SetActive(false);
                ColourChildren(*checkpoint, kCheckpointColor);
            }
            if (!checkpointEventCheckpoints.empty()) checkpointEventCheckpoints.front()->SetActive(true);
            checkpointCurrentCheckpoint = 0;
            changeCheckpointsText.Invoke(0, static_cast<int>(checkpointEventCheckpoints.size()));
            currentlyPlayingEvent = 1;
            return level;
        }
        // A speed check happens on the spot and has no level to build.
        case Event::SpeedCheckEvent:
            break;
    }
    return nullptr;
}

void InGameEventManager::DestroyEventLevel(std::function<void()> callback) {
    auto destroyFirstChild = [](const engine::Ref<engine::Transform>& parent) {
        if (parent && parent->childCount() > 0) engine::Destroy(&parent->GetChild(0)->gameObject());
    };
    // Each kind clears its own state and removes its level. With no event running the function
    // returns at once, and the callback is not called either.
    switch (currentlyPlayingEvent) {
        case 0:
            return;
        case 1:
            // The list refers to children of the level, so it is emptied before that level is
            // destroyed.
            checkpointEventCheckpoints.clear();
            isStartedCheckpointEvent = false;
            checkpointCurrentCheckpoint = 0;
            checkpointEventTimeCounter = 0;
            destroyFirstChild(checkpointLevelsParent);
            break;
        case 2:
            timeEventCheckpoints.clear();
            timeEventCheckpointsEntered_.clear();
            timeEventTimeCounter = 0;
            timeEventCurrentCheckpoint = 0;
            isStartedTimeEvent = false;
            closeTimeInterface.Invoke();
            destroyFirstChild(timeLevelsParent);
            break;
        case 3:
            destroyFirstChild(parkourLevelsParent);
            break;
        default:
            break;
    }
    // Makes a second call return at the top of the switch.
    currentlyPlayingEvent = 0;
    Show(eventAreasParent, true);
    if (auto* ads = ADSManager::Instance()) ads->ShowBanner();
    // Traffic goes back to the player's saved setting; without player data it counts as off.
    if (auto* traffic = SetTrafficSpawnerParent::Instance()) {
        auto data = SaveSystem::PlayerData();
        if (data && data->SettingsData()->TrafficOn())
            traffic->OpenTraffic();
        else
            traffic->CloseTraffic();
    }
    // Runs last, so it finds the event cleared and the areas visible.
    if (callback) callback();
}

void InGameEventManager::ChangeSpeedUnitTexts(SettingsPreferences::SpeedUnit speedUnit) {
    if (Modes() && Modes()->GetActiveMap() == Map::RACETRACK) return;
    if (!speedCheckAreasParent) return;
    const engine::Transform& areas = speedCheckAreasParent->transform();
    for (int i = 0; i < areas.childCount(); ++i) {
        engine::Transform& area = *areas.GetChild(i);
        auto* settings = area.gameObject().GetComponent<InGameEvents>();
        // The speed and unit texts are children 4 and 5, so an area needs at least six children.
        // Areas laid out differently are left alone.
        if (!settings || area.childCount() < 6) continue;
        auto* speedText = area.GetChild(4)->gameObject().GetComponent<engine::TextMesh>();
        auto* unitText = area.GetChild(5)->gameObject().GetComponent<engine::TextMesh>();
        if (!speedText || !unitText) continue;
        switch (speedUnit) {
            case SettingsPreferences::SpeedUnit::KMH:
                speedText->SetText(std::to_string(settings->requiredSpeed));
                unitText->SetText("KPH");
                break;
            case SettingsPreferences::SpeedUnit::MPH:
                // Only the sign is converted: a required 85 reads 53 (85 x 0.62 = 52.7). The
                // stored requirement stays as it is, and SpeedCheck compares against that.
                speedText->SetText(std::to_string(
                    static_cast<int>(std::lround(static_cast<double>(settings->requiredSpeed) * 0.62))));
                unitText->SetText("MPH");
                break;
        }
    }
}

// ---- Running events ------------------------------------------------------------------------------

void InGameEventManager::StartTimeEvent(InGameEvents& eventInfo) {
    isStartedTimeEvent = true;
    // Taken from the area, where SetEventInfo stored the level's limit for this map.
    timeEventTimeCounter = eventInfo.time;
}

void InGameEventManager::StartCheckpointEvent() {
    isStartedCheckpointEvent = true;
    // The same value is the ceiling for time gained at checkpoints.
    checkpointEventTimeCounter = checkpointTimerFirstTime;
}

void InGameEventManager::Update() {
    const float dt = engine::Time::deltaTime();
    // The callbacks below may run after this object is gone, so they hold a checked reference
    // instead of a plain this.
    engine::Ref<InGameEventManager> self(this);
    if (isStartedTimeEvent) {
        timeEventTimeCounter -= dt;
        changeTimeTextTimeEvent.Invoke(timeEventTimeCounter);
        if (timeEventTimeCounter <= 0) {
            // Cleared before the flare, so the next frame does not report the timeout again. The
            // failure itself is raised from the callback handed to the flare.
            isStartedTimeEvent = false;
            eventFlare.Invoke(1, [self] {
                if (self) self->eventFail.Invoke(Event::TimeEvent);
            });
        }
    } else if (isStartedCheckpointEvent) {
        checkpointEventTimeCounter -= dt;
        changeTimeTextCheckpointEvent.Invoke(checkpointEventTimeCounter);
        if (checkpointEventTimeCounter <= 0) {
            isStartedCheckpointEvent = false;
            eventFlare.Invoke(1, [self] {
                if (self) self->eventFail.Invoke(Event::CheckpointEvent);
            });
        }
    }
}

void InGameEventManager::CheckWhichEventsCheckpoint(engine::Collider& checkpoint) {
    // A checkpoint race takes precedence. With neither flag set, as after a timeout, the trigger
    // is ignored.
    if (isStartedCheckpointEvent)
        OnEnterCheckpoint(checkpoint);
    else if (isStartedTimeEvent)
        OnEnterTimeEventCheckpoint(checkpoint);
}

void InGameEventManager::OnEnterCheckpoint(engine::Collider& checkpoint) {
    if (!isStartedCheckpointEvent) return;
    auto& list = checkpointEventCheckpoints;
    const int n = static_cast<int>(list.size());
    engine::GameObject* entered = &checkpoint.gameObject();
    // Adds a step number to the text of an error, so a log entry tells how far the handling got.
    // The error still leaves the function, and the steps after it do not run.
    auto step = [](int number, auto&& action) {
        try {
            action();
        } catch (const std::exception& e) {
            throw std::runtime_error("InGameEventManager.OnEnterCheckpoint.Exception " +
                                     std::to_string(number) + " : " + e.what());
        }
    };
    if (n == 0) return;
    // The finish is tested first, so the code after this block can count on a next checkpoint. In
    // a race of one checkpoint, the first is also the finish.
    if (entered == list[static_cast<size_t>(n - 1)].get()) {
        // Copied now, because a new offer could overwrite the members before the callback runs.
        const int reward = eventReward, exp = eventExp;
        engine::Ref<InGameEventManager> self(this);
        step(0, [&] {
            eventFlare.Invoke(0, [self, reward, exp] {
                if (self) self->eventFinished.Invoke(Event::CheckpointEvent, reward, exp, "");
            });
        });
        // Stops the countdown, so a finished race cannot run out of time as well.
        isStartedCheckpointEvent = false;
        step(1, [&] {
            // The saved level rises on replays too. Past the last level this does no more than
            // keep SetEventInfo choosing at random: with five levels, a saved 5 or 6 both lead to
            // a number that does not exist.
            if (auto data = EventData())
                data->SetCheckpointEventLastUnlockedLevel(data->CheckpointEventLastUnlockedLevel() + 1);
            CountMission(Mission::CompleteCheckpointLevels);
        });
        return;
    }
    // Only the current checkpoint is showing, so it is the one entered.
    if (entered != list[static_cast<size_t>(std::clamp(checkpointCurrentCheckpoint, 0, n - 1))].get()) return;
    // In a race of four this is index 2, after which index 3, the finish, is the next to appear.
    const bool secondToLast = n >= 2 && entered == list[static_cast<size_t>(n - 2)].get();
    auto addTime = [&] {
        auto* time = entered->GetComponent<CheckpointComingTime>();
        if (!time)
            throw std::runtime_error("the checkpoint " + entered->name() + " has no CheckpointComingTime");
        // The clock never goes above its starting value: if that were 30 s, 25 s left plus 9 s
        // gained would give 30 and not 34.
        checkpointEventTimeCounter =
            std::min(checkpointEventTimeCounter + time->comingTime, checkpointTimerFirstTime);
    };
    if (secondToLast) {
        // The finish is still hidden here, so it already has its colour when it appears.
        step(2, [&] { ColourChildren(*list[static_cast<size_t>(n - 1)], kFinishColor); });
        step(3, addTime);
    } else {
        step(7, addTime);
    }
    // The two paths do the same work from here on; the numbers differ so that an error tells which
    // one was taken.
    step(secondToLast ? 5 : 9, [&] {
        // The index moves on after the old checkpoint is hidden, and the next step uses the new
        // value. It stays within the list because the finish has already returned above.
        list[static_cast<size_t>(checkpointCurrentCheckpoint)]->SetActive(false);
        ++checkpointCurrentCheckpoint;
    });
    step(secondToLast ? 6 : 10, [&] {
        list[static_cast<size_t>(checkpointCurrentCheckpoint)]->SetActive(true);
        changeCheckpointsText.Invoke(checkpointCurrentCheckpoint, n);
    });
}

void InGameEventManager::OnEnterTimeEventCheckpoint(engine::Collider& checkpoint) {
    if (!isStartedTimeEvent) return;
    const int n = static_cast<int>(timeEventCheckpoints.size());
    const engine::GameObject* entered = &checkpoint.gameObject();
    // Checkpoints that do not belong to the spawned trial are ignored.
    bool ofThisLevel = false;
    for (const auto& c : timeEventCheckpoints) ofThisLevel = ofThisLevel || c.get() == entered;
    if (!ofThisLevel || n == 0) return;
    // Each checkpoint counts once per run.
    if (std::find(timeEventCheckpointsEntered_.begin(), timeEventCheckpointsEntered_.end(), entered) !=
        timeEventCheckpointsEntered_.end())
        return;
    // Recorded by address for comparison only; the list is emptied at each spawn and when the
    // level is removed.
    timeEventCheckpointsEntered_.push_back(entered);
    // The counter holds the checkpoints entered before this one. Taken in order in a trial of
    // four, entering index 2 with the counter at 2 reveals index 3, and entering index 3 with the
    // counter at 3 finishes the run.
    if (entered == timeEventCheckpoints.back().get() && n == timeEventCurrentCheckpoint + 1) {
        const int reward = eventReward, exp = eventExp;
        // Whole seconds left, cut and not rounded: 12.8 is passed on as "12".
        const std::string left = std::to_string(static_cast<int>(std::trunc(timeEventTimeCounter)));
        engine::Ref<InGameEventManager> self(this);
        eventFlare.Invoke(0, [self, reward, exp, left] {
            if (self) self->eventFinished.Invoke(Event::TimeEvent, reward, exp, left);
        });
        isStartedTimeEvent = false;
        if (auto data = EventData())
            data->SetTimeEventLastUnlockedLevel(data->TimeEventLastUnlockedLevel() + 1);
        CountMission(Mission::CompleteTimeLevels);
        return;
    }
    // Reveals the finish when the checkpoint before it is entered and it alone was still
    // outstanding.
    if (n >= 2 && entered == timeEventCheckpoints[static_cast<size_t>(n - 2)].get() &&
        n == timeEventCurrentCheckpoint + 2)
        timeEventCheckpoints.back()->SetActive(true);
    ++timeEventCurrentCheckpoint;
}

void InGameEventManager::OnParkourEventCompleted(engine::Collider&) {
    // Only a running course, and once per spawn.
    if (currentlyPlayingEvent != 3 || parkourFinishTaken_) return;
    // The event code stays 3 until the level is removed, so this flag is what stops a second
    // crossing from paying again. A new spawn resets it.
    parkourFinishTaken_ = true;
    const int reward = eventReward, exp = eventExp;
    engine::Ref<InGameEventManager> self(this);
    eventFlare.Invoke(0, [self, reward, exp] {
        if (self) self->eventFinished.Invoke(Event::ParkourEvent, reward, exp, "");
    });
    if (auto data = EventData())
        data->SetParkourEventLastUnlockedLevel(data->ParkourEventLastUnlockedLevel() + 1);
    CountMission(Mission::CompleteParkourLevels);
}

void InGameEventManager::SpeedCheck(engine::GameObject& speedCheck, float speed) {
    // Plays on every pass, including one through an area that has already paid.
    if (auto* sounds = SFXManager::Instance()) sounds->Play(ClipType::CameraShutter);
    auto* settings = speedCheck.GetComponent<InGameEvents>();
    if (!settings) {
        engine::Log::Error("InGameEventManager.SpeedCheck: " + speedCheck.name() + " has no InGameEvents");
        return;
    }
    currentEventSettings = settings;
    requiredSpeed = settings->requiredSpeed;
    engine::Ref<engine::GameObject> area(&speedCheck);
    // A passed area pays once until it is shown again.
    auto paid = std::find(paidSpeedChecks_.begin(), paidSpeedChecks_.end(), area);
    // Leaves before the popup and the flare, so a paid area gives no further reaction than the
    // sound.
    if (paid != paidSpeedChecks_.end()) return;
    // Reaching exactly the required speed is enough.
    if (speed >= static_cast<float>(requiredSpeed)) {
        PluginCenter::Send(AnalyticsEvents::SpeedCheckCompleted(requiredSpeed));
        const Cost reward = settings->Reward();
        // The popup gets the price before the currency is added, so a listener that reads the
        // balance at this point sees the old one.
        onSpeedEvent.Invoke(static_cast<float>(requiredSpeed), true, reward.price);
        CurrencyTransaction::Add(reward);
        CountMission(Mission::CompleteEventsInFreeDriveMode);
        CountMission(Mission::CompleteASpeedCheckEventInFreeMode);
        // Entered at once and not when the area is hidden, which covers passes made during the
        // delay before hiding.
        paidSpeedChecks_.push_back(area);
        engine::Ref<InGameEventManager> self(this);
        engine::tween::DelayedCall(
            kSpeedCheckHideDelay,
            [area] {
                if (area) area->SetActive(false);
            },
            true)
            .SetTarget(*this);
        // Both delays start at the pass, so this one is not measured from the moment of hiding.
        // Showing the area and taking it off the paid list happen together, which makes it pay
        // again exactly when it is visible again.
        engine::tween::DelayedCall(
            kSpeedCheckShowDelay,
            [self, area] {
                // The area has its own reference and is shown even if the manager is gone; only
                // the paid list needs the manager.
                if (area) area->SetActive(true);
                if (!self) return;
                auto& list = self->paidSpeedChecks_;
                list.erase(std::remove(list.begin(), list.end(), area), list.end());
            },
            true)
            .SetTarget(*this);
    } else {
        onSpeedEvent.Invoke(static_cast<float>(requiredSpeed), false, 0);
        PluginCenter::Send(AnalyticsEvents::SpeedCheckFailed(requiredSpeed));
    }
    // Follows a passed and a failed check alike, with nothing to run afterwards.
    eventFlare.Invoke(0, nullptr);
}

// ---- Mystery rewards -----------------------------------------------------------------------------

void InGameEventManager::MysteryRewardOnOff() {
    // Shows the pickups the player has not found yet on this map, then hides random ones until no
    // more than the allowed number remain.
    if (!mysteryRewardsParent || !Modes()) return;
    const Map map = Modes()->GetActiveMap();
    if (map == Map::RACETRACK) return;
    auto data = EventData();
    std::vector<engine::GameObject*> candidates;
    const engine::Transform& parent = mysteryRewardsParent->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::GameObject& pickup = parent.GetChild(i)->gameObject();
        // Found pickups are saved by their position under the parent, separately for the city and
        // the other map. Reordering the children would therefore change which ones count as found.
        const bool found = map == Map::CITY ? SaveSystemExtensions::IsMysteryIndexFoundedInCity(data, i)
                                            : SaveSystemExtensions::IsMysteryIndexFoundedInMountain(data, i);
        pickup.SetActive(!found);
        if (!found) candidates.push_back(&pickup);
    }
    // Each one drawn is hidden and leaves the list, so it cannot be drawn twice: with three more
    // than the limit, the loop runs three times. At or below the limit nothing is hidden.
    while (static_cast<int>(candidates.size()) > kMaxActiveMysteryRewards) {
        const int at = RandomIndex(static_cast<int>(candidates.size()));
        candidates[static_cast<size_t>(at)]->SetActive(false);
        candidates.erase(candidates.begin() + at);
    }
}

void InGameEventManager::SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    // Leaving through the screen's button goes through DestroyEventLevel, which takes over the
    // callback and runs it after the cleanup.
    screenButtons.onLeaveEvent.Add(
        this, [this](std::function<void()> callback) { DestroyEventLevel(std::move(callback)); });
}

void InGameEventManager::UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.onLeaveEvent.Remove(this);
}
