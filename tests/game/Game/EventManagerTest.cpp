// The free-drive event manager's rules in the city map's free drive: which level an area offers,
// the checkpoint race's clock, the time trial's checkpoint counting, the speed signs, the choice of
// mystery pickups, and what a broken level, reward table or level list does.
#include <gtest/gtest.h>

#include "Game/CheckpointComingTime.h"
#include "Game/InGameEventManager.h"
#include "Game/MysteryReward.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "UI/Windows/EventAreaScreen.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Event = InGameEvents::Event;

// The city map in free drive with its event manager ready. The order of the fields matters:
// started is set by calling Play on game, so game must be declared first. A test asserts started
// before it uses the accessors, which dereference what they look up without checking it.
struct CityEvents {
    MapGame game;
    bool started = game.Play(GameMode::FREEDRIVE, Map::CITY);
    InGameEventManager& events() { return *InGameEventManager::Instance(); }
    InGameEvents& Area(const std::string& name) {
        // The name has to be that of an area under eventAreasParent, since the result of Find is
        // used at once.
        return *events().eventAreasParent->transform().Find(name)->gameObject().GetComponent<InGameEvents>();
    }
    engine::Collider& ColliderOf(InGameEvents& area) { return *area.GetComponent<engine::Collider>(); }
    std::shared_ptr<SaveSystemDataArchitecture::EventSystemData> progress() {
        return game.data()->EventSystemData();
    }
};

TEST(EventManager, AnAreaOffersTheNextLevelOfItsKindAndARandomOneOnceAllAreDone) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    InGameEvents& area = g.Area("TimeEventArea_1");
    // The record keeps the last level done, so a 2 here makes level 3 the one on offer.
    g.progress()->SetTimeEventLastUnlockedLevel(2);
    g.events().SetTimeEventInfo(g.ColliderOf(area));
    EXPECT_EQ(area.levelNumber, 3);
    // Rewards rise by 250 a level from 2500, so level 3 pays 2500 + 250 * 2 = 3000. The manager
    // holds the same sum for the payout.
    EXPECT_EQ(area.Reward(), Cost(3000, Currency::Money));
    EXPECT_EQ(g.events().eventReward, 3000);
    EXPECT_EQ(g.events().eventExp, 50);
    EXPECT_EQ(g.events().timeEventTimeCounter, area.time);

    // All five time trials done: any of them, with its own reward.
    g.progress()->SetTimeEventLastUnlockedLevel(5);
    std::set<int> offered;
    // Enough draws to see each of the five levels: with even chances, a given level would be
    // missed with a probability of 0.8 to the power 200, which is practically zero.
    for (int i = 0; i < 200; ++i) {
        g.events().SetTimeEventInfo(g.ColliderOf(area));
        offered.insert(area.levelNumber);
        EXPECT_EQ(area.Reward().price, 2500 + 250 * (area.levelNumber - 1));
    }
    EXPECT_EQ(offered, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(EventManager, AnAreaWhoseRewardIsMissingIsLoggedWithItsIdAndOffersNothing) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    RemoteData::LevelRewardTable rewards;
    for (int n = 1; n <= 5; ++n)
        if (n != 2) rewards.Set("CheckpointEvent_" + std::to_string(n), {Cost(100, Currency::Money), 10});
    // The table lacks only the reward of level 2, and the last level done is set to 1, so the next
    // level on offer is exactly the one without a reward.
    RemoteData::Instance().SetEventLevelRewards(rewards);
    g.progress()->SetCheckpointEventLastUnlockedLevel(1);
    // The capture has to exist before the area is entered, or the error would be missed.
    engine::LogCapture log;
    InGameEvents& area = g.Area("CheckpointEventArea_3");
    g.game.hub().OnEnterEventArea(g.ColliderOf(area));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CheckpointEvent_2"));
    EXPECT_FALSE(engine::FindObjectOfType<EventAreaScreen>(true)->ContentShowing());
    // A level with its reward is offered as usual.
    g.progress()->SetCheckpointEventLastUnlockedLevel(2);
    // The reward table is unchanged; moving the progress to 2 makes level 3 the next one, and that
    // has an entry.
    g.game.hub().OnEnterEventArea(g.ColliderOf(area));
    EXPECT_EQ(area.levelNumber, 3);
    EXPECT_TRUE(engine::FindObjectOfType<EventAreaScreen>(true)->ContentShowing());
}

TEST(EventManager, ACheckpointRaceClockIsToppedUpToNineAtEachCheckpointAndTheFinishTurnsRed) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    InGameEvents& area = g.Area("CheckpointEventArea_3");
    g.events().SetCheckpointEventInfo(g.ColliderOf(area));
    ASSERT_NE(g.events().SpawnEventLevel(area), nullptr);
    auto& list = g.events().checkpointEventCheckpoints;
    ASSERT_EQ(list.size(), 3u);
    std::vector<std::pair<int, int>> progress;
    g.events().changeCheckpointsText.Add(g.game.recorder,
                                         [&](int at, int of) { progress.emplace_back(at, of); });
    g.events().StartCheckpointEvent();
    EXPECT_EQ(g.events().checkpointEventTimeCounter, 9);
    g.game.world.Step();  // the checkpoints' times are set when they show
    // Put well below nine so that the top-up at the next checkpoint can be told from a clock that
    // merely kept its starting value.
    g.events().checkpointEventTimeCounter = 3.5f;
    auto enter = [&](size_t i) {
        // Hands the checkpoint's collider straight to the manager, so no car has to be driven
        // through it.
        g.events().CheckWhichEventsCheckpoint(*list[i]->GetComponent<engine::Collider>());
    };
    // Only the checkpoint showing counts.
    enter(1);
    // Checkpoint 0 is still due, so entering checkpoint 1 early neither advances the count nor
    // refills the clock.
    EXPECT_EQ(g.events().checkpointCurrentCheckpoint, 0);
    enter(0);
    EXPECT_EQ(g.events().checkpointEventTimeCounter, 9);
    EXPECT_EQ(progress.back(), std::make_pair(1, 3));
    auto* finishRenderer =
        list[2]->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
    g.game.world.Step();
    enter(1);
    EXPECT_EQ(progress.back(), std::make_pair(2, 3));
    // Two of three are passed, so only the finish is left; it is showing and its material has
    // turned red.
    EXPECT_EQ(finishRenderer->material()->color(), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(list[2]->activeSelf());
    int finished = 0;
    // The expectations inside the handler run only if the event is raised, which is why the calls
    // are counted and the count is checked afterwards.
    g.events().eventFinished.Add(g.game.recorder,
                                 [&](Event kind, int reward, int exp, const std::string& time) {
                                     EXPECT_EQ(kind, Event::CheckpointEvent);
                                     EXPECT_EQ(reward, 2500);
                                     EXPECT_EQ(exp, 50);
                                     // A checkpoint race reports no time, unlike the time trial,
                                     // whose finish passes its seconds as text.
                                     EXPECT_EQ(time, "");
                                     ++finished;
                                 });
    enter(2);
    // The count is read a second later, so a finish reported late or twice would show up in it.
    g.game.world.RunFor(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(g.events().isStartedCheckpointEvent);
}

TEST(EventManager, ATimeTrialCountsEachCheckpointOnceAndOpensTheFinishAfterTheLastButOne) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    InGameEvents& area = g.Area("TimeEventArea_1");
    g.events().SetTimeEventInfo(g.ColliderOf(area));
    ASSERT_NE(g.events().SpawnEventLevel(area), nullptr);
    auto& list = g.events().timeEventCheckpoints;
    ASSERT_EQ(list.size(), 3u);
    g.events().StartTimeEvent(area);
    auto enter = [&](size_t i) {
        g.events().CheckWhichEventsCheckpoint(*list[i]->GetComponent<engine::Collider>());
    };
    enter(0);
    // The second pass through the same checkpoint must not move the count from 1 to 2, as that
    // would open the finish too early.
    enter(0);
    EXPECT_EQ(g.events().timeEventCurrentCheckpoint, 1) << "a checkpoint counts once per run";
    EXPECT_FALSE(list[2]->activeSelf());
    enter(1);
    // With three checkpoints the finish at index 2 opens once indexes 0 and 1 have both been
    // counted.
    EXPECT_TRUE(list[2]->activeSelf());
    std::vector<std::string> times;
    g.events().eventFinished.Add(g.game.recorder,
                                 [&](Event, int, int, const std::string& time) { times.push_back(time); });
    g.events().timeEventTimeCounter = 12.7f;
    enter(2);
    g.game.world.RunFor(1);
    // The time is cut to whole seconds, not rounded: 12.7 gives 12, where ClockText would round up
    // to 13.
    EXPECT_EQ(times, std::vector<std::string>{"12"});
    // Finishing level 1 stores it as the last one done, which is what decides the next level on
    // offer.
    EXPECT_EQ(g.progress()->TimeEventLastUnlockedLevel(), 1);
}

TEST(EventManager, AClockReachingZeroFailsOnceAfterARedFlare) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    InGameEvents& area = g.Area("TimeEventArea_1");
    g.events().SetTimeEventInfo(g.ColliderOf(area));
    g.events().SpawnEventLevel(area);
    std::vector<Event> fails;
    g.events().eventFail.Add(g.game.recorder, [&](Event kind) { fails.push_back(kind); });
    g.events().StartTimeEvent(area);
    // So little time is left that a single step uses it up.
    g.events().timeEventTimeCounter = 0.01f;
    g.game.world.Step();
    // The run ends in the very step that empties the clock, while the fail event comes later. Code
    // listening for the event must not assume that the trial is still running.
    EXPECT_FALSE(g.events().isStartedTimeEvent);
    EXPECT_TRUE(fails.empty()) << "the failure waits for the flare";
    g.game.world.RunFor(2);
    // Comparing the whole list also proves that the failure was raised just once in those two
    // seconds.
    EXPECT_EQ(fails, std::vector<Event>{Event::TimeEvent});
}

TEST(EventManager, TheWorldTextsShowTheAreasNamesAndTheSpeedSignsFollowTheUnit) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    // An area's name stands over it in the player's language.
    auto* label =
        g.Area("ParkourEventArea_2").transform().Find("Label")->gameObject().GetComponent<engine::TextMesh>();
    EXPECT_EQ(label->text(), LanguageManager::Instance()->GetValue("parkour"));
    engine::Transform& check = *g.events().speedCheckAreasParent->transform().GetChild(0);
    auto text = [&](int child) {
        return check.GetChild(child)->gameObject().GetComponent<engine::TextMesh>()->text();
    };
    // Child 4 of a sign holds the speed and child 5 the unit.
    EXPECT_EQ(text(4), "90");
    g.events().ChangeSpeedUnitTexts(SettingsPreferences::SpeedUnit::MPH);
    // 90 km/h is about 55.9 mph, which is shown as 56. Going back to KMH below gives 90 again, so
    // the rounding does not build up.
    EXPECT_EQ(text(4), "56");
    EXPECT_EQ(text(5), "MPH");
    g.events().ChangeSpeedUnitTexts(SettingsPreferences::SpeedUnit::KMH);
    EXPECT_EQ(text(4), "90");
    EXPECT_EQ(text(5), "KPH");
    // With the race track chosen, the change of unit leaves the sign as it was, still reading KPH
    // although MPH is passed.
    GameModeManager::Instance()->ChooseMap(Map::RACETRACK);
    g.events().ChangeSpeedUnitTexts(SettingsPreferences::SpeedUnit::MPH);
    EXPECT_EQ(text(5), "KPH");
}

TEST(EventManager, AtMostThirtyFiveUnfoundPickupsAreOutAndFoundOnesNever) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    auto& parent = g.game.world.scene().CreateObject("ManyPickups");
    for (int i = 0; i < 50; ++i)
        parent.CreateChild("Pickup_" + std::to_string(i)).AddComponent<MysteryReward>();
    // The manager now chooses among these fifty children, more than the limit of 35, so that the
    // limit is what decides the first count.
    g.events().mysteryRewardsParent = &parent;
    auto shown = [&] {
        int n = 0;
        // activeSelf adds 1 for a pickup that is out and 0 for one that is not.
        for (engine::Transform* c : parent.transform().children()) n += c->gameObject().activeSelf();
        return n;
    };
    g.events().MysteryRewardOnOff();
    EXPECT_EQ(shown(), 35);
    g.progress()->SetIndexesOfFoundedMysteryRewardsInCity(std::make_shared<std::vector<int>>(
        std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    g.events().MysteryRewardOnOff();
    // The 21 found ones leave 50 - 21 = 29, fewer than the limit, so all the unfound ones are out.
    // The second call also has to switch off pickups that the first one showed and that now count
    // as found.
    EXPECT_EQ(shown(), 29);
    // The saved indexes are the pickups' positions among the parent's children, so reordering
    // those children would change which ones count as found.
    for (int i = 0; i <= 20; ++i) EXPECT_FALSE(parent.transform().GetChild(i)->gameObject().activeSelf());
}

TEST(EventManager, AStartWithoutALevelStartOrLoadingFadeGivesTheButtonsBackAndAGapInTheLevelsIsReported) {
    CityEvents g;
    ASSERT_TRUE(g.started);
    // Puts a bare object in place of the level, so that it spawns but has no start. This must come
    // before EventSpawn, which builds the level.
    engine::Templates::Register(
        "Events/ParkourEventLevels/ParkourEvent_1",
        [](engine::Scene& scene) -> engine::GameObject& { return scene.CreateObject("Empty"); });
    InGameEvents& area = g.Area("ParkourEventArea_2");
    g.events().SetParkourEventInfo(g.ColliderOf(area));
    engine::LogCapture log;
    // The buttons may have been opened before this point, so later counts are compared with this
    // one.
    const int opened = g.game.recorder->Count("openAllButtons");
    g.game.hub().EventSpawn(area, nullptr);
    // Long enough for the loading fade to end and the start to be tried, which is when the missing
    // start is noticed.
    g.game.world.RunFor(6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no start"));
    EXPECT_EQ(g.game.recorder->Count("openAllButtons"), opened + 1);
    EXPECT_EQ(g.events().GetCurrentlyPlayingEvent(), 0);
    // The areas are showing again, so the player can enter another event after the failed start.
    EXPECT_TRUE(g.events().eventAreasParent->activeSelf());

    // Without the loading fade nothing would call the start back: the player keeps driving.
    g.game.hub().openEventLoadingScreen.Clear();
    g.game.hub().EventSpawn(area, nullptr);
    // No time passes between the spawn and this check, so the buttons have to come back within the
    // call itself.
    EXPECT_EQ(g.game.recorder->Count("openAllButtons"), opened + 2);
    EXPECT_EQ(g.events().GetCurrentlyPlayingEvent(), 0);

    // A level list with a gap is reported when its manager wakes.
    log.Clear();
    auto& other = g.game.world.scene().CreateObject("OtherManager");
    // The object stays inactive while its list is filled, so the manager wakes with the list in
    // place when the object is switched on.
    other.SetActive(false);
    auto& manager = other.AddComponent<InGameEventManager>();
    manager.eventLevels = {{EventLevel::EventMode::TimeEvent, "TimeEvent_1", 30},
                           {EventLevel::EventMode::TimeEvent, "TimeEvent_3", 30}};
    other.SetActive(true);
    // The levels are numbered 1 and 3, and the error names the number skipped between them.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TimeEvent_2 is missing"));
}

}  // namespace
