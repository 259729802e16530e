// Free drive's events played as a player plays them: the real car, driven through the on-screen
// controls, enters the event areas of the city map, starts the events from their prompt and drives
// their courses; speed checks, mystery pickups and the kilometre counter on the same map.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/CheckpointComingTime.h"
#include "Game/InGameEventManager.h"
#include "Game/KMCalculator.h"
#include "Game/MysteryReward.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/Game/CheckpointEventInterface.h"
#include "UI/Game/TimeEventInterface.h"
#include "UI/Windows/CheckpointEventCompletedScreen.h"
#include "UI/Windows/EventAreaScreen.h"
#include "UI/Windows/EventFailScreen.h"
#include "UI/Windows/ParkourEventCompletedScreen.h"
#include "UI/Windows/SpeedEventPopup.h"
#include "UI/Windows/TimeEventCompletedScreen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "game/Game/Autopilot.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Mission = DailyMissionsManager::MissionType;
using Event = InGameEvents::Event;

// Today's missions of the kinds the events count.
void GiveMissions() {
    auto& missions = *DailyMissionsManager::Instance();
    missions.internetActive = true;
    missions.timeRemaniningForNextDay = 1e6f;  // the day does not end during the test
    missions.activeMissions.clear();
    for (Mission type :
         {Mission::CompleteTimeLevels, Mission::CompleteCheckpointLevels, Mission::CompleteParkourLevels,
          Mission::CompleteEventsInFreeDriveMode, Mission::CompleteASpeedCheckEventInFreeMode,
          Mission::DriveKmInFreeRideModeInCityMap}) {
        auto mission = std::make_shared<DailyMissionsManager::ActiveMission>();
        mission->mission = std::make_shared<DailyMissionsManager::Mission>(type, std::vector<int>{10});
        mission->targetValue = 10;
        missions.activeMissions.push_back(mission);
    }
}

int Reached(Mission type) {
    for (const auto& m : DailyMissionsManager::Instance()->activeMissions)
        if (m->Type() == type) return m->reachedValue;
    return -1;
}

// Free drive on the city map with the real event levels.
struct CityFreeDrive {
    MapGame game;
    bool started = false;

    CityFreeDrive() {
        started = game.Play(GameMode::FREEDRIVE, Map::CITY);
        if (!started) return;
        GiveMissions();
        // No traffic in the way of the test's drives.
        game.data()->SettingsData()->SetTrafficOn(false);
        SettingsApplier::Instance()->OnChangeTraffic(false);
    }
    engine::testing::TestWorld& world() { return game.world; }
    InGameEventManager& events() { return *InGameEventManager::Instance(); }
    EventAreaScreen& prompt() { return *engine::FindObjectOfType<EventAreaScreen>(true); }
    Autopilot Driver() { return Autopilot(*MobileDriveButtons::Instance(), *game.car()); }
    engine::Vector3 CarAt() { return game.car()->transform().position(); }

    // The area of the map data by its name.
    InGameEvents& Area(const std::string& name) {
        engine::Transform* at = events().eventAreasParent->transform().Find(name);
        if (!at) at = events().speedCheckAreasParent->transform().Find(name);
        EXPECT_NE(at, nullptr) << name;
        return *at->gameObject().GetComponent<InGameEvents>();
    }

    // The car put down at a place, heading along the yaw, standing still.
    void PutCar(engine::Vector3 at, float yaw) {
        auto& point = world().scene().CreateObject("TestPoint");
        point.transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
        game.hub().ReturnToSpawnPoint(&point.transform());
        engine::Destroy(point);
        world().RunFor(0.5f);
    }

    // Drives up to the area from 25 m before it and stops in it; true once the prompt shows.
    bool DriveIntoArea(InGameEvents& area) {
        const engine::Transform& t = area.transform();
        const engine::Vector3 forward = t.forward();
        const engine::Vector3 right = t.right();
        engine::Vector3 from = t.position() - forward * 25 + right * 3;
        from.y = 0.05f;
        PutCar(from, std::atan2(forward.x, forward.z) * 57.29578f);
        Autopilot driver = Driver();
        const engine::Vector3 target = t.position() + forward * 30 + right * 3;
        const bool shown = world().RunUntil(
            [&] {
                driver.SteerTowards(target);
                driver.KeepSpeed(18);
                return prompt().ContentShowing();
            },
            20);
        driver.Release();
        driver.Brake(true);
        world().RunUntil([&] { return driver.speed() < 1; }, 5);
        driver.Release();
        return shown;
    }

    void ClickStart() {
        engine::Transform* button = prompt().content->transform().Find("Panel/StartButton");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->gameObject().GetComponent<engine::ui::Button>()->Click());
    }

    // Drives through the gates in order at a speed; returns whether `done` came true.
    bool DriveGates(const std::vector<engine::Ref<engine::GameObject>>& gates,
                    const std::function<int()>& next, float kmh, const std::function<bool()>& done,
                    float seconds) {
        Autopilot driver = Driver();
        return world().RunUntil(
            [&] {
                const int i = std::min(next(), static_cast<int>(gates.size()) - 1);
                if (gates[static_cast<size_t>(i)])
                    driver.SteerTowards(gates[static_cast<size_t>(i)]->transform().position());
                driver.KeepSpeed(kmh);
                return done();
            },
            seconds);
    }
};

TEST(FreeDriveEvents, ATimeTrialIsOfferedEnteredDrivenThroughItsCheckpointsToTheFinishAndLeft) {
    CityFreeDrive g;
    ASSERT_TRUE(g.started);
    InGameEvents& area = g.Area("TimeEventArea_1");
    ASSERT_TRUE(g.DriveIntoArea(area));
    // The prompt offers level 1 of the time trials with its game-data reward.
    EventAreaScreen& prompt = g.prompt();
    EXPECT_EQ(prompt.GetEventInfo(), &area);
    EXPECT_EQ(area.levelNumber, 1);
    EXPECT_EQ(prompt.eventCashRewardText->text(), "2500");
    EXPECT_EQ(prompt.eventExpRewardText->text(), "50");
    EXPECT_EQ(prompt.eventNameText->text(), LanguageManager::Instance()->GetValue("timeTrial"));
    EXPECT_GT(area.time, 0);

    g.ClickStart();
    // Behind the loading fade the level is spawned, the areas hidden and the car put at its start.
    InGameEventManager& events = g.events();
    ASSERT_TRUE(g.world().RunUntil([&] { return events.GetCurrentlyPlayingEvent() == 2; }, 5));
    EXPECT_FALSE(events.eventAreasParent->activeSelf());
    ASSERT_GE(events.timeEventCheckpoints.size(), 2u);
    EXPECT_FALSE(events.timeEventCheckpoints.back()->activeSelf()) << "the finish shows last";
    EXPECT_EQ(GameModeManager::Instance()->GetReward(), Cost(2500, Currency::Money));
    EXPECT_EQ(GameModeManager::Instance()->GetExpReward(), 50);
    const engine::Vector3 start = events.timeLevelsParent->GetChild(0)->GetChild(0)->position();
    g.world().Step();
    EXPECT_LT(engine::Vector3::Distance(g.CarAt(), start), 4.0f);
    // The clock starts when the interface's countdown ends, with the car's engine running.
    ASSERT_TRUE(g.world().RunUntil([&] { return events.isStartedTimeEvent; }, 12));
    EXPECT_TRUE(g.game.car()->CarController()->engineRunning);
    EXPECT_EQ(events.timeEventTimeCounter, area.time);

    const int money = g.game.data()->Cash();
    auto& screen = *engine::FindObjectOfType<TimeEventCompletedScreen>(true);
    ASSERT_TRUE(g.DriveGates(
        events.timeEventCheckpoints, [&] { return events.timeEventCurrentCheckpoint; }, 45,
        [&] { return screen.ContentShowing(); }, 40));
    // Finished with time left: the result shows it after its reveal, and the level counts once.
    EXPECT_FALSE(events.isStartedTimeEvent);
    EXPECT_EQ(g.game.data()->EventSystemData()->TimeEventLastUnlockedLevel(), 1);
    EXPECT_EQ(Reached(Mission::CompleteTimeLevels), 1);
    g.world().RunFor(5);
    EXPECT_EQ(screen.rewardText->text(), "2,500");
    EXPECT_EQ(screen.expText->text(), "50");
    const int left = std::stoi(screen.timeText->text());
    EXPECT_GT(left, 0);
    EXPECT_LT(left, static_cast<int>(area.time));
    EXPECT_GT(screen.buttons->alpha(), 0.9f);
    // Crossing the finish again pays and counts nothing more.
    if (auto* finish = events.timeEventCheckpoints.back().get())
        events.CheckWhichEventsCheckpoint(*finish->GetComponent<engine::Collider>());
    g.world().RunFor(1);
    EXPECT_EQ(g.game.data()->EventSystemData()->TimeEventLastUnlockedLevel(), 1);
    EXPECT_EQ(g.game.data()->Cash(), money) << "the reward is the completed screen's to pay";

    // Continue: the completed screen pays the reward once, and the player drives on from a spawn
    // point with the areas back.
    const int exp = g.game.data()->ExpData()->TotalExp();
    auto* next = screen.buttons->transform().Find("ContinueButton");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->gameObject().GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(g.game.data()->Cash(), money + 2500);
    EXPECT_EQ(g.game.data()->ExpData()->TotalExp(), exp + 50);
    ASSERT_TRUE(g.world().RunUntil(
        [&] { return events.GetCurrentlyPlayingEvent() == 0 && events.eventAreasParent->activeSelf(); }, 10));
    g.world().RunFor(3);
    EXPECT_EQ(g.game.data()->Cash(), money + 2500);
    EXPECT_FALSE(screen.ContentShowing());
    EXPECT_EQ(events.timeLevelsParent->childCount(), 0);
    float nearest = 1e9f;
    for (const auto& point : g.game.hub().spawnPoints)
        nearest = std::min(nearest, engine::Vector3::Distance(point->position(), g.CarAt()));
    EXPECT_LT(nearest, 3.0f) << "back on a free-drive spawn point";
    EXPECT_TRUE(MobileDriveButtons::Instance()->normalGasPedalButton->gameObject().activeInHierarchy() ||
                MobileDriveButtons::Instance()->gradualGasPedalSlider->gameObject().activeInHierarchy());

    // Entered again, the area offers the next time trial.
    events.SetTimeEventInfo(*area.GetComponent<engine::Collider>());
    EXPECT_EQ(area.levelNumber, 2);

    // A removal and a new start in the same frame: the new level is a fresh one.
    engine::GameObject* first = events.SpawnEventLevel(area);
    ASSERT_NE(first, nullptr);
    events.DestroyEventLevel(nullptr);
    engine::GameObject* second = events.SpawnEventLevel(area);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(events.timeLevelsParent->childCount(), 1);
}

TEST(FreeDriveEvents, ACheckpointRaceIsWonAtTheFinishAndLostWhenItsClockRunsOut) {
    CityFreeDrive g;
    ASSERT_TRUE(g.started);
    InGameEvents& area = g.Area("CheckpointEventArea_3");
    ASSERT_TRUE(g.DriveIntoArea(area));
    g.ClickStart();
    InGameEventManager& events = g.events();
    ASSERT_TRUE(g.world().RunUntil([&] { return events.isStartedCheckpointEvent; }, 15));
    EXPECT_EQ(events.checkpointEventTimeCounter, 9);
    auto* hud = engine::FindObjectOfType<CheckpointEventInterface>(true);
    EXPECT_EQ(hud->checkpointsCountText->text(),
              "0/" + std::to_string(events.checkpointEventCheckpoints.size()));
    for (size_t i = 0; i < events.checkpointEventCheckpoints.size(); ++i)
        EXPECT_EQ(events.checkpointEventCheckpoints[i]->activeSelf(), i == 0);

    auto& screen = *engine::FindObjectOfType<CheckpointEventCompletedScreen>(true);
    ASSERT_TRUE(g.DriveGates(
        events.checkpointEventCheckpoints, [&] { return events.checkpointCurrentCheckpoint; }, 50,
        [&] { return screen.ContentShowing(); }, 40));
    EXPECT_EQ(g.game.data()->EventSystemData()->CheckpointEventLastUnlockedLevel(), 1);
    EXPECT_EQ(Reached(Mission::CompleteCheckpointLevels), 1);
    EXPECT_EQ(g.game.recorder->Count("closeAllControllerButtons"), 3) << "start, event start, completion";

    // The same race again from the start; the car stands still and the clock runs out.
    events.DestroyEventLevel(nullptr);
    g.game.hub().EventSpawn(area, nullptr);
    ASSERT_TRUE(g.world().RunUntil([&] { return events.isStartedCheckpointEvent; }, 15));
    auto& fail = *engine::FindObjectOfType<EventFailScreen>(true);
    ASSERT_TRUE(g.world().RunUntil([&] { return !events.isStartedCheckpointEvent; }, 10));
    EXPECT_FALSE(fail.ContentShowing()) << "the fail screen waits for the red flare and 0.48 s";
    ASSERT_TRUE(g.world().RunUntil([&] { return fail.ContentShowing(); }, 2));
    EXPECT_EQ(g.game.data()->EventSystemData()->CheckpointEventLastUnlockedLevel(), 1);
}

TEST(FreeDriveEvents, AParkourCourseIsFinishedOnceBetweenItsBarriers) {
    CityFreeDrive g;
    ASSERT_TRUE(g.started);
    InGameEvents& area = g.Area("ParkourEventArea_2");
    ASSERT_TRUE(g.DriveIntoArea(area));
    g.ClickStart();
    InGameEventManager& events = g.events();
    ASSERT_TRUE(g.world().RunUntil([&] { return events.GetCurrentlyPlayingEvent() == 3; }, 5));
    // Parkour opens every driving button at once, with the engine off.
    g.world().RunFor(4);
    EXPECT_FALSE(g.game.car()->CarController()->engineRunning);
    engine::Transform& level = *events.parkourLevelsParent->GetChild(0);
    // The way round the barriers: beside each, on the half of the road it leaves free.
    std::vector<engine::Vector3> way;
    const engine::Vector3 start = level.GetChild(0)->position();
    const engine::Vector3 ahead = level.GetChild(0)->forward(), side = level.GetChild(0)->right();
    for (engine::Transform* barrier : level.GetChild(1)->children()) {
        const engine::Vector3 at = barrier->position();
        const float offset = engine::Vector3::Dot(at - start, side);
        way.push_back(at - ahead * 8 - side * (offset * 2));
        way.push_back(at + ahead * 4 - side * (offset * 2));
    }
    way.push_back(level.GetChild(2)->position() + ahead * 10);
    int count = 0;
    events.eventFinished.Add(g.game.recorder, [&](Event kind, int, int, const std::string&) {
        EXPECT_EQ(kind, Event::ParkourEvent);
        ++count;
    });
    size_t next = 0;
    auto& screen = *engine::FindObjectOfType<ParkourEventCompletedScreen>(true);
    {
        Autopilot driver = g.Driver();
        ASSERT_TRUE(g.world().RunUntil(
            [&] {
                float along = 0, across = 0;
                driver.Relative(way[next], along, across);
                if (along < 2 && next + 1 < way.size()) ++next;
                driver.SteerTowards(way[next]);
                driver.KeepSpeed(25);
                return screen.ContentShowing();
            },
            40));
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(g.game.data()->EventSystemData()->ParkourEventLastUnlockedLevel(), 1);
    EXPECT_EQ(Reached(Mission::CompleteParkourLevels), 1);
    // The finish once more on the same spawn, or after the course was left, counts for nothing.
    auto& finish = *level.GetChild(2)->gameObject().GetComponent<engine::Collider>();
    events.OnParkourEventCompleted(finish);
    events.DestroyEventLevel(nullptr);
    events.OnParkourEventCompleted(finish);
    g.world().RunFor(1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(g.game.data()->EventSystemData()->ParkourEventLastUnlockedLevel(), 1);
}

TEST(FreeDriveEvents, ASpeedCheckFailsBelowItsSpeedAndPaysOnceAtIt) {
    CityFreeDrive g;
    ASSERT_TRUE(g.started);
    InGameEvents& check = g.Area("SpeedCheck_90KMH");
    auto& popup = *engine::FindObjectOfType<SpeedEventPopup>(true);
    const int cash = g.game.data()->Cash();
    std::vector<std::pair<bool, int>> results;
    g.events().onSpeedEvent.Add(
        g.game.recorder, [&](float, bool passed, int reward) { results.emplace_back(passed, reward); });

    // Slowly through: the check fails, pays nothing and shows the required speed.
    g.PutCar({110, 0.05f, -4}, 90);
    {
        Autopilot driver = g.Driver();
        ASSERT_TRUE(g.world().RunUntil(
            [&] {
                driver.SteerTowards({300, 0.05f, -4});
                driver.KeepSpeed(40);
                return !results.empty();
            },
            20));
    }
    EXPECT_EQ(results.back(), std::make_pair(false, 0));
    EXPECT_FALSE(g.prompt().ContentShowing()) << "a speed check opens no prompt";
    g.world().RunFor(3);
    EXPECT_NE(popup.speedText->text().find("90 KPH"), std::string::npos) << popup.speedText->text();
    EXPECT_EQ(g.game.data()->Cash(), cash);
    EXPECT_EQ(Reached(Mission::CompleteASpeedCheckEventInFreeMode), 0);

    // Full gas from far back: it passes, pays the game data's reward once and hides for a while.
    g.PutCar({-100, 0.05f, -4}, 90);
    {
        Autopilot driver = g.Driver();
        ASSERT_TRUE(g.world().RunUntil(
            [&] {
                driver.SteerTowards({300, 0.05f, -4});
                driver.Gas(true);
                return results.size() == 2;
            },
            30));
    }
    EXPECT_EQ(results.back(), std::make_pair(true, 1000));
    EXPECT_EQ(g.game.data()->Cash(), cash + 1000);
    EXPECT_EQ(Reached(Mission::CompleteASpeedCheckEventInFreeMode), 1);
    EXPECT_EQ(Reached(Mission::CompleteEventsInFreeDriveMode), 1);
    // Until the area is back, a second pass (here: in the same seconds) pays nothing.
    g.events().SpeedCheck(check.gameObject(), 120);
    EXPECT_EQ(g.game.data()->Cash(), cash + 1000);
    g.world().RunFor(3.5f);
    EXPECT_FALSE(check.gameObject().activeSelf());
    g.world().RunFor(42);
    EXPECT_TRUE(check.gameObject().activeSelf());
    g.events().SpeedCheck(check.gameObject(), 90);
    EXPECT_EQ(g.game.data()->Cash(), cash + 2000) << "shown again, it pays again";
}

TEST(FreeDriveEvents, AMysteryPickupPaysOnceAcrossTwoRunsOfTheMap) {
    CityFreeDrive g;
    ASSERT_TRUE(g.started);
    InGameEventManager& events = g.events();
    engine::Transform& pickups = events.mysteryRewardsParent->transform();
    ASSERT_GE(pickups.childCount(), 10);
    // The pickups stand in the map data's order: the saved finds are their indexes.
    for (int i = 0; i < pickups.childCount(); ++i)
        EXPECT_EQ(pickups.GetChild(i)->gameObject().name(), "MysteryReward_" + std::to_string(i + 1));
    engine::Transform& first = *pickups.GetChild(1);
    auto& reward = *first.gameObject().GetComponent<MysteryReward>();
    ASSERT_EQ(reward._reward, MysteryReward::Reward::Gold);
    const int gold = g.game.data()->Gold() + reward.rewardAmount;
    g.PutCar(first.position() - engine::Vector3{0, 0.95f, 0}, 90);
    g.world().RunFor(0.5f);
    EXPECT_EQ(g.game.data()->Gold(), gold);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_EQ(*g.game.data()->EventSystemData()->IndexesOfFoundedMysteryRewardsInCity(), std::vector<int>{1});
    // A second touch while it is hidden pays nothing.
    g.game.hub().OnCollectMysteryReward(reward);
    EXPECT_EQ(g.game.data()->Gold(), gold);

    // Saved, read back from the file and played again: the pickup stays away and pays nothing.
    SaveSystem::SaveLocal(true);
    SaveSystem::Instance()->LoadData(engine::Files::ReadAll(g.world().DataPath() / "Data.json").value_or(""),
                                     false);
    EXPECT_EQ(*g.game.data()->EventSystemData()->IndexesOfFoundedMysteryRewardsInCity(), std::vector<int>{1});
    ASSERT_TRUE(g.game.Play(GameMode::FREEDRIVE, Map::CITY));
    engine::Transform& again = *InGameEventManager::Instance()->mysteryRewardsParent->transform().GetChild(1);
    EXPECT_FALSE(again.gameObject().activeSelf());
    g.game.hub().OnCollectMysteryReward(*again.gameObject().GetComponent<MysteryReward>());
    EXPECT_EQ(g.game.data()->Gold(), gold);
    EXPECT_EQ(g.game.data()->EventSystemData()->IndexesOfFoundedMysteryRewardsInCity()->size(), 1u);
}

TEST(FreeDriveEvents, KilometresDrivenAreSavedAndCountedButAReturnToASpawnPointIsNot) {
    CityFreeDrive g;
    ASSERT_TRUE(g.started);
    g.game.data()->OtherData()->SetTotalKMInFreeDrive(40);
    auto* counter = g.game.car()->GetComponent<KMCalculator>();
    ASSERT_NE(counter, nullptr);
    counter->KM = 40;
    // A jump across the map is not driving.
    g.PutCar({4, 0.05f, -200}, 0);
    EXPECT_LT(counter->distanceTravelled, 5);
    // The counter measures its own object: 2.5 km of movement, reported at the next 10 s.
    counter->distanceTravelled = 2500;
    g.world().RunFor(10.5f);
    EXPECT_EQ(g.game.data()->OtherData()->TotalKMInFreeDrive(), 43);
    EXPECT_EQ(Reached(Mission::DriveKmInFreeRideModeInCityMap), 3);
    g.world().RunFor(10);
    EXPECT_EQ(Reached(Mission::DriveKmInFreeRideModeInCityMap), 3) << "each kilometre counts once";
    // 833 m x 1.2 rounds up to a whole kilometre; 800 m does not.
    counter->distanceTravelled = 833;
    counter->Process();
    EXPECT_EQ(g.game.data()->OtherData()->TotalKMInFreeDrive(), 41);
    counter->distanceTravelled = 800;
    counter->Process();
    EXPECT_EQ(g.game.data()->OtherData()->TotalKMInFreeDrive(), 40);
}

}  // namespace
