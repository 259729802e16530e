/*
 * Checks what follows the end of a parking or drift level: the reveal on the result screen,
 * rewards and videos, interstitials, failing, continuing, skipping and restarting, and also the
 * way back from a free-drive event. The level tests build a LevelScreensWorld for a mode and
 * level, trigger the outcome through the parking manager or the hub, then step the clock to just
 * before and just after the moment of interest. Buttons are pressed by path, and results are read
 * from the game mode manager, the player's record, the time scale and the counted ad calls. Level
 * indices start at 0, so index 9 is the tenth level.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "Core/SceneLoader.h"
#include "Game/DriftManager.h"
#include "Game/InGameEventManager.h"
#include "Game/ParkingManager.h"
#include "Native/ADSManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "UI/Game/ControllerButtons.h"
#include "UI/Game/EventLoadingEffect.h"
#include "UI/Windows/CountingText.h"
#include "UI/Windows/DriftLevelCompletedScreen.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "UI/Windows/ParkingAndDriftFailScreen.h"
#include "UI/Windows/ParkingLevelCompletedScreen.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/UI/Windows/LevelScreensWorld.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// An unset group counts as not shown. activeSelf looks at the object's own switch, so neither a
// hidden parent nor an alpha of 0 makes this false.
bool Shown(const engine::Ref<engine::ui::CanvasGroup>& group) {
    return group && group->gameObject().activeSelf();
}

// Completes the level the way the parking manager does as each of its bays counts, the last one
// now.
void CompleteParkingLevel(LevelScreensWorld& w) {
    ParkingManager& parking = *ParkingManager::Instance();
    // Starts at 1 so that the last bay is left for the call after the loop: with 3 bays, two are
    // completed here and the third below. The wait outlasts the guard between completions. None
    // follows the last bay, so a caller's clock starts at the moment the level is completed.
    for (int bay = 1; bay < parking.totalParkingAreasInCurrentLevel; ++bay) {
        parking.ParkingCompleted();
        w.game.world.RunFor(ParkingManager::kCompletionGuard + 0.1f);
    }
    parking.ParkingCompleted();
}

// Three crashes, each after the grace time of the one before.
void CrashThreeTimes(LevelScreensWorld& w) {
    for (int i = 0; i < 3; ++i) {
        ParkingManager::Instance()->ParkingModeCrash("Untagged");
        // No wait after the third crash: the level has failed by then, and the callers look at the
        // state right after the failure.
        if (i < 2) w.game.world.RunFor(ParkingManager::kCrashGrace + 0.1f);
    }
}
}  // namespace

TEST(ParkingLevelCompletedScreen, RevealsRewardTimeAndExperienceThenShowsItsButtonsAt2_7Seconds) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    auto& modes = *GameModeManager::Instance();
    // Set after the level has started, so the test's own figures replace the level's and the
    // expected texts do not depend on the level table.
    modes.SetReward(Cost(2500, Currency::Money));
    modes.SetExpReward(5);
    w.game.world.RunFor(4);
    // Read before the level is completed and compared with the screen's text later, so the two
    // agree only while completing adds no time that shows in the timer.
    const std::string time = w.game.hub().ParkingTimer();
    CompleteParkingLevel(w);
    auto& screen = w.Screen<ParkingLevelCompletedScreen>();
    ASSERT_TRUE(screen.ContentShowing());
    EXPECT_EQ(screen.levelNumberText->text(), w.Text("completed") + ": " + w.Text("level") + " 1");
    EXPECT_FALSE(Shown(screen.buttonsGroup));
    EXPECT_EQ(screen.rewardText->text(), "");

    // Halfway through the reward's count: the figure has its length, with random digits still to come.
    w.game.world.RunFor(0.45f + 0.375f);
    // 0.825 s in, "2,500" already takes up its five characters, but only the leading ones are
    // final, so the check goes no further than the "2". The time text is still empty because the
    // figures are revealed in turn.
    EXPECT_EQ(screen.rewardText->text().size(), 5u);
    EXPECT_EQ(screen.rewardText->text().substr(0, 1), "2");
    EXPECT_EQ(screen.timeText->text(), "");

    // Takes the clock from 0.825 s to 2.6 s, 0.1 s before the buttons are due; the next step ends
    // at 2.75 s, just past it.
    w.game.world.RunFor(2.7f - 0.825f - 0.1f);
    EXPECT_FALSE(Shown(screen.buttonsGroup)) << "the buttons wait for the whole reveal";
    w.game.world.RunFor(0.15f);
    EXPECT_TRUE(Shown(screen.buttonsGroup));
    EXPECT_EQ(screen.rewardText->text(), "2,500");
    EXPECT_EQ(screen.timeText->text(), time);
    // A single digit is padded to two here, so 5 reads "05".
    EXPECT_EQ(screen.expText->text(), "05");
    w.game.world.RunFor(1.1f);
    EXPECT_FLOAT_EQ(screen.buttonsGroup->alpha(), 1);
    EXPECT_FLOAT_EQ(screen.expGroup->alpha(), 1);
}

// The frame has its full length from the start. With 2 characters revealed, "1," is fixed and
// three random digits follow; with 0, a digit stands even in the comma's place; with 5, the loop
// has nothing to check and the text is final.
TEST(CountingText, TypesTheFinalTextOverRandomDigits) {
    for (size_t revealed : {0u, 2u, 5u}) {
        const std::string shown = CountingText::Frame("1,500", revealed);
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown.substr(0, revealed), std::string("1,500").substr(0, revealed));
        for (size_t i = revealed; i < shown.size(); ++i) EXPECT_TRUE(std::isdigit(shown[i])) << shown;
    }
}

struct DoubleRewardCase {
    bool earned;
    // Cash paid on top of the normal reward, which completing the level has already paid.
    int extraCash;
    // True when the player may try again because the video brought nothing.
    bool buttonStaysOn;
};
class ParkingDoubleReward : public ::testing::TestWithParam<DoubleRewardCase> {};

TEST_P(ParkingDoubleReward, AnEarnedVideoPaysTheRewardOnceMoreAndDisablesTheButton) {
    const DoubleRewardCase c = GetParam();
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    engine::Settings::Set("adRewardedVideoEarned", c.earned ? "true" : "false");
    GameModeManager::Instance()->SetReward(Cost(1000, Currency::Money));
    // Taken before the level is completed, since the normal reward is paid at that moment and not
    // when a button is pressed. For an earned video the cash goes from before to before + 1000,
    // then to before + 2000.
    const int before = w.Cash();
    CompleteParkingLevel(w);
    EXPECT_EQ(w.Cash(), before + 1000);
    // Past the 2.7 s reveal, so the button is on screen and can be pressed.
    w.game.world.RunFor(3);
    auto& button = w.Button<ParkingLevelCompletedScreen>("Panel/Buttons/DoubleRewardButton");
    ASSERT_TRUE(button.Click());
    EXPECT_FALSE(button.IsInteractable()) << "no second press while the video runs";
    EXPECT_FALSE(button.Click());
    w.WatchVideo();
    EXPECT_EQ(w.Cash(), before + 1000 + c.extraCash);
    EXPECT_EQ(button.IsInteractable(), c.buttonStaysOn);
    EXPECT_EQ(LevelScreensWorld::Notified("couldNotGetReward"), !c.earned);
    // Two presses, one video: the refused second click must not have asked for another.
    EXPECT_EQ(LevelScreensWorld::Ads()->Count("ShowRewardedVideo"), 1);
}
INSTANTIATE_TEST_SUITE_P(, ParkingDoubleReward,
                         ::testing::Values(DoubleRewardCase{true, 1000, false},
                                           DoubleRewardCase{false, 0, true}));

TEST(ParkingLevelCompletedScreen, NextLevelWritesTheNextEntryAndLoadsItsMap) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    auto& modes = *GameModeManager::Instance();
    CompleteParkingLevel(w);
    w.game.world.RunFor(3);
    ASSERT_TRUE(w.Button<ParkingLevelCompletedScreen>("Panel/Buttons/NextLevelButton").Click());
    // The next level's index, reward and map are written by the click itself, before the scene has
    // changed, so they can be checked without waiting.
    EXPECT_EQ(modes.levelIndex, 1);
    EXPECT_EQ(modes.levelReward, Cost(200, Currency::Money));
    EXPECT_EQ(modes.levelExpReward, 20);
    EXPECT_EQ(modes.map, modes.parkingLevelMaps[1]);
    const std::string next = InGameManager::GetNextSceneName(static_cast<int>(modes.map));
    ASSERT_TRUE(w.game.world.RunUntil(
        [&] {
            // The name alone is not enough: it would already match if the next level used the same
            // map, so the loader must have finished as well.
            return engine::SceneManager::GetActiveScene().name() == next &&
                   !SceneLoader::Instance()->isChanging();
        },
        30));
    // The level objects are numbered from 1, so index 1 spawns "Level_2".
    EXPECT_EQ(ParkingManager::Instance()->spawnedLevel->gameObject().name(), "Level_2");
}

TEST(ParkingLevelCompletedScreen, TheLastLevelLeavesNextLevelVisibleButOffAndTheMainMenuButtonLeaves) {
    LevelScreensWorld w(GameMode::PARKING, 99);
    ASSERT_TRUE(w.started);
    auto& modes = *GameModeManager::Instance();
    // Makes sure that index 99 really is the last entry; with a longer list, the checks below
    // would be about a level that has a successor.
    ASSERT_EQ(modes.parkingLevelMaps.size(), 100u);
    CompleteParkingLevel(w);
    w.game.world.RunFor(3);
    auto& next = w.Button<ParkingLevelCompletedScreen>("Panel/Buttons/NextLevelButton");
    EXPECT_TRUE(next.gameObject().activeInHierarchy());
    EXPECT_FALSE(next.Click());
    // Asked all the same, it writes nothing.
    EXPECT_THROW(w.Screen<ParkingLevelCompletedScreen>().OnClickNextLevelButton(), std::exception);
    // The refused call must leave the index in place instead of moving it past the end of the
    // list.
    EXPECT_EQ(modes.levelIndex, 99);
    ASSERT_TRUE(w.Button<ParkingLevelCompletedScreen>("Panel/Buttons/MainMenuButton").Click());
    EXPECT_TRUE(w.game.world.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name() == "MainMenu"; }, 30));
}

// ---- Interstitials after levels ---------------------------------------------------------------

struct InterstitialCase {
    // Printed when a check fails, to tell the cases apart.
    const char* what;
    int countedBefore;  // parking levels started before this one
    float secondsSinceLast;
    bool switchOn;
    // Expected result; it also decides whether the counter goes back to 0.
    bool shown;
};
class ParkingLevelInterstitial : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(ParkingLevelInterstitial, FollowsTheCountOfStartedLevelsAndTheGap) {
    const InterstitialCase c = GetParam();
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    RemoteData::Instance().SetCanShowInterstitialEveryCompletingXParkingLevels(c.switchOn);
    // The level being played counts too, hence the + 1: two levels before this one make 3. The
    // value is written over whatever the counter held after the start.
    ParkingManager::PlayedLevelCounter = c.countedBefore + 1;
    auto* ads = ADSManager::Instance();
    // The gap is set by moving the last showing back in unscaled time, and it goes on growing
    // during the reveal. A case of 20 s stands at about 22.8 s by the final check, still under 25;
    // a case starting at 23 would cross the limit.
    ads->lastInterstitialShowTime = engine::Time::unscaledTime() - c.secondsSinceLast;
    const int before = LevelScreensWorld::Ads()->Count("ShowInterstitial");
    CompleteParkingLevel(w);
    w.game.world.RunFor(2.6f);
    EXPECT_EQ(LevelScreensWorld::Ads()->Count("ShowInterstitial"), before) << "only once the reveal ends";
    w.game.world.RunFor(0.2f);
    EXPECT_EQ(LevelScreensWorld::Ads()->Count("ShowInterstitial"), before + (c.shown ? 1 : 0)) << c.what;
    // Showing the ad starts the count again from 0. A level that shows none keeps its count, so
    // one held back by the gap still counts towards the next chance.
    EXPECT_EQ(ParkingManager::PlayedLevelCounter.get(), c.shown ? 0 : c.countedBefore + 1) << c.what;
}
// The first case meets all three conditions, and each of the others breaks just one: a count of 2
// instead of 3, a gap of 20 s, or the switch.
INSTANTIATE_TEST_SUITE_P(, ParkingLevelInterstitial,
                         ::testing::Values(InterstitialCase{"the third level", 2, 30, true, true},
                                           InterstitialCase{"the second level", 1, 30, true, false},
                                           InterstitialCase{"within 25 s", 2, 20, true, false},
                                           InterstitialCase{"switched off", 5, 30, false, false}));

TEST(ParkingLevelCompletedScreen, OutsideAParkingGameMakesNoInterstitialDecision) {
    LevelScreensWorld w(GameMode::FREEDRIVE);
    ASSERT_TRUE(w.started);
    // The count and the 60 s gap are both more than enough for an ad, which leaves the game mode
    // as the reason that none is shown and the counter stays at 10.
    ParkingManager::PlayedLevelCounter = 10;
    ADSManager::Instance()->lastInterstitialShowTime = engine::Time::unscaledTime() - 60;
    const int before = LevelScreensWorld::Ads()->Count("ShowInterstitial");
    // The screen is opened by hand here, so its reward is put on the hub rather than on the game
    // mode manager. A reward of 5 is shown as plain "5", unlike the padded experience.
    w.game.hub().levelReward = Cost(5, Currency::Money);
    w.Screen<ParkingLevelCompletedScreen>().Open("00:10");
    w.game.world.RunFor(3);
    EXPECT_EQ(w.Screen<ParkingLevelCompletedScreen>().rewardText->text(), "5");
    EXPECT_EQ(LevelScreensWorld::Ads()->Count("ShowInterstitial"), before);
    EXPECT_EQ(ParkingManager::PlayedLevelCounter.get(), 10);
}

// ---- The fail screen --------------------------------------------------------------------------

struct FailCase {
    int levelIndex;
    // The text on the skip button, with the minus sign of a cost.
    const char* price;
    // False for the last level, which has no level to skip to.
    bool skippable;
};
class ParkingFailScreen : public ::testing::TestWithParam<FailCase> {};

TEST_P(ParkingFailScreen, ShowsTheReasonAndTheSkipPriceAndStopsTime) {
    const FailCase c = GetParam();
    LevelScreensWorld w(GameMode::PARKING, c.levelIndex);
    ASSERT_TRUE(w.started);
    CrashThreeTimes(w);
    auto& screen = w.Screen<ParkingAndDriftFailScreen>();
    ASSERT_TRUE(screen.ContentShowing());
    EXPECT_EQ(screen.failReasonText->text(), w.Text("reason") + ": " + w.Text("crashed3Times"));
    EXPECT_EQ(screen.skipLevelPriceText->text(), c.price);
    EXPECT_EQ(screen.skipLevelButton->IsInteractable(), c.skippable);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}
// Indices 8 and 9 lie on either side of the first price step, 1 to 2 gold. Index 99 still has a
// price printed, 11, though its button is off.
INSTANTIATE_TEST_SUITE_P(, ParkingFailScreen,
                         ::testing::Values(FailCase{8, "-1", true}, FailCase{9, "-2", true},
                                           FailCase{99, "-11", false}));

// The prices fit (index + 1) / 10 + 1 in whole numbers: index 8 gives 9 / 10 + 1 = 1, index 9
// gives 10 / 10 + 1 = 2 and index 19 gives 3. The step therefore comes at the tenth level, not
// after it.
TEST(InGameScreenButtons, SkipPricesGrowEveryTenLevels) {
    EXPECT_EQ(InGameScreenButtons::SkipLevelPrice(0), 1);
    EXPECT_EQ(InGameScreenButtons::SkipLevelPrice(8), 1);
    EXPECT_EQ(InGameScreenButtons::SkipLevelPrice(9), 2);
    EXPECT_EQ(InGameScreenButtons::SkipLevelPrice(19), 3);
}

TEST(InGameScreenButtons, AnEarnedContinueClearsTheCrashesClosesTheFailScreenAndRestartsTime) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    CrashThreeTimes(w);
    auto& screen = w.Screen<ParkingAndDriftFailScreen>();
    ASSERT_TRUE(screen.ContentShowing());
    auto& buttons = *ControllerButtons::Instance();
    // The controls under the first child must be hidden by the failure, or finding them active at
    // the end would prove nothing.
    ASSERT_FALSE(buttons.transform().GetChild(0)->gameObject().activeSelf());
    auto& continueFree = w.Button<ParkingAndDriftFailScreen>("Panel/ContinueFreeButton");
    ASSERT_TRUE(continueFree.Click());
    EXPECT_TRUE(InGameScreenButtons::Instance()->VideoPending());
    continueFree.Click();  // a second press while the video runs asks for nothing more
    w.WatchVideo();
    EXPECT_EQ(LevelScreensWorld::Ads()->Count("ShowRewardedVideo"), 1);
    EXPECT_FALSE(screen.ContentShowing());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(ParkingManager::Instance()->crashCount, 0);
    EXPECT_TRUE(buttons.transform().GetChild(0)->gameObject().activeSelf());
}

TEST(InGameScreenButtons, AContinueWithoutTheRewardKeepsTheFailScreen) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    // The click is still accepted and the video still runs; the missing reward shows only
    // afterwards, so the screen, the stopped time and the three crashes must be as they were.
    engine::Settings::Set("adRewardedVideoEarned", "false");
    CrashThreeTimes(w);
    ASSERT_TRUE(w.Button<ParkingAndDriftFailScreen>("Panel/ContinueFreeButton").Click());
    w.WatchVideo();
    EXPECT_TRUE(w.Screen<ParkingAndDriftFailScreen>().ContentShowing());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(ParkingManager::Instance()->crashCount, 3);
    EXPECT_TRUE(LevelScreensWorld::Notified("couldNotGetReward"));
}

TEST(InGameScreenButtons, SkipPaysGoldUnlocksAndGoesToTheNextLevel) {
    LevelScreensWorld w(GameMode::PARKING, 9);
    ASSERT_TRUE(w.started);
    w.game.data()->SetGold(5);
    CrashThreeTimes(w);
    ASSERT_TRUE(w.Button<ParkingAndDriftFailScreen>("Panel/SkipLevelButton").Click());
    // Skipping index 9 costs 2 gold, so 5 becomes 3.
    EXPECT_EQ(w.Gold(), 3);
    EXPECT_GE(w.game.data()->LevelSystemData()->UnlockedParkingLevelCount(), 10);
    EXPECT_EQ(GameModeManager::Instance()->levelIndex, 10);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The load has only begun when the click returns. The test stops here, as the index and the
    // payment are already settled.
    EXPECT_TRUE(SceneLoader::Instance()->isChanging());
}

TEST(InGameScreenButtons, SkipWithoutGoldOnlyNotifiesAndStillRestoresTimeAndVolume) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    // One gold short: the first level costs 1 to skip.
    w.game.data()->SetGold(0);
    CrashThreeTimes(w);
    // Muted by hand, so that a volume of 1 after the click shows that the press restored it. Time
    // and volume come back even though the skip is refused.
    engine::audio::AudioListener::SetVolume(0);
    ASSERT_TRUE(w.Button<ParkingAndDriftFailScreen>("Panel/SkipLevelButton").Click());
    EXPECT_TRUE(LevelScreensWorld::Notified("notEnoughMoney"));
    EXPECT_EQ(GameModeManager::Instance()->levelIndex, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 1);
    EXPECT_FALSE(SceneLoader::Instance()->isChanging());
}

TEST(InGameScreenButtons, RestartReloadsTheLevelsSceneWithTimeRunning) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    // Follows the hub of the scene being left and turns false once that hub is destroyed. The
    // restart loads the same map again, so the scene's name could not tell the new scene from the
    // old one.
    engine::Ref<InGameManager> oldHub(&w.game.hub());
    CrashThreeTimes(w);
    ASSERT_TRUE(w.Button<ParkingAndDriftFailScreen>("Panel/RestartButton").Click());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Waits for the old hub to go, a new one to exist and the loader to finish; before that, the
    // singletons read below could still belong to the old scene.
    ASSERT_TRUE(w.game.world.RunUntil(
        [&] { return !oldHub && InGameManager::Instance() && !SceneLoader::Instance()->isChanging(); }, 30));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Map_City");
    EXPECT_EQ(ParkingManager::Instance()->crashCount, 0);
    EXPECT_FALSE(w.Screen<ParkingAndDriftFailScreen>().ContentShowing());
}

// ---- Drift levels -----------------------------------------------------------------------------

TEST(DriftLevelCompletedScreen, OpensAfterTheHubsDelayAndShowsItsButtonsAt3_45Seconds) {
    LevelScreensWorld w(GameMode::DRIFT, 0, Map::MOUNTAIN);
    ASSERT_TRUE(w.started);
    GameModeManager::Instance()->SetReward(Cost(5, Currency::Money));
    GameModeManager::Instance()->SetExpReward(2500);
    w.game.hub().OnDriftLevelCompleted(12345, "01:05");
    auto& screen = w.Screen<DriftLevelCompletedScreen>();
    // The screen opens somewhere between 1.15 s and 1.25 s. At the next check it has been open for
    // 3.3 to 3.4 s, short of 3.45, and 0.2 s later for 3.5 to 3.6 s, so the result holds wherever
    // in that span it opened.
    w.game.world.RunFor(1.15f);
    EXPECT_FALSE(screen.ContentShowing());
    w.game.world.RunFor(0.1f);
    ASSERT_TRUE(screen.ContentShowing());
    w.game.world.RunFor(3.3f);
    EXPECT_FALSE(screen.buttonsParent->gameObject().activeSelf());
    w.game.world.RunFor(0.2f);
    EXPECT_TRUE(screen.buttonsParent->gameObject().activeSelf());
    EXPECT_EQ(screen.scoreText->text(), "12,345");
    // The drift screen pads its reward to two digits, where the parking screen shows a plain "5".
    EXPECT_EQ(screen.rewardText->text(), "05");
    EXPECT_EQ(screen.timeText->text(), "01:05");
    EXPECT_EQ(screen.expText->text(), "2,500");
    EXPECT_TRUE(w.Button<DriftLevelCompletedScreen>("Panel/Buttons/NextLevelButton").IsInteractable());
}

TEST(DriftLevelCompletedScreen, DoubleRewardPaysOnceMoreAndTheLastLevelHasNoNextLevel) {
    LevelScreensWorld w(GameMode::DRIFT, 1, Map::MOUNTAIN);
    ASSERT_TRUE(w.started);
    GameModeManager::Instance()->SetReward(Cost(1000, Currency::Money));
    const int before = w.Cash();
    w.game.hub().OnDriftLevelCompleted(9000, "00:40");
    // Covers the hub's delay and then the whole reveal, so the buttons can be pressed.
    w.game.world.RunFor(1.3f + 3.5f);
    EXPECT_EQ(w.Cash(), before + 1000);
    auto& doubleReward = w.Button<DriftLevelCompletedScreen>("Panel/Buttons/DoubleRewardButton");
    ASSERT_TRUE(doubleReward.Click());
    EXPECT_FALSE(doubleReward.Click());
    w.WatchVideo();
    EXPECT_EQ(w.Cash(), before + 2000) << "twice the reward in all";
    EXPECT_FALSE(doubleReward.IsInteractable());
    auto& next = w.Button<DriftLevelCompletedScreen>("Panel/Buttons/NextLevelButton");
    EXPECT_FALSE(next.Click());
    // Calls the handler directly, past the disabled button: it has to refuse by itself and leave
    // the index unchanged.
    EXPECT_THROW(InGameScreenButtons::Instance()->OnClickNextLevelButton(), std::exception);
    EXPECT_EQ(GameModeManager::Instance()->levelIndex, 1);
}

TEST(DriftFailScreen, AnEarnedContinueGivesThirtySecondsAndFreesTheCar) {
    LevelScreensWorld w(GameMode::DRIFT, 0, Map::MOUNTAIN);
    ASSERT_TRUE(w.started);
    const float before = DriftManager::Instance()->TimeLeft();
    w.game.hub().OnDriftLevelFailed("timeFinished");
    auto& screen = w.Screen<ParkingAndDriftFailScreen>();
    // Unlike the completed screen, the fail screen is up as soon as the hub is told, with no delay
    // to wait for.
    ASSERT_TRUE(screen.ContentShowing());
    EXPECT_EQ(screen.failReasonText->text(), w.Text("reason") + ": " + w.Text("timeFinished"));
    // This flag is what holds the car after a failure, although the scene is no garage; continuing
    // has to clear it.
    EXPECT_TRUE(w.game.car()->CarController()->isGarageScene);
    ASSERT_TRUE(w.Button<ParkingAndDriftFailScreen>("Panel/ContinueFreeButton").Click());
    w.WatchVideo();
    EXPECT_FALSE(screen.ContentShowing());
    EXPECT_FALSE(w.game.car()->CarController()->isGarageScene);
    // The level's clock may run a little around the video, hence the 2 s of tolerance.
    EXPECT_NEAR(DriftManager::Instance()->TimeLeft(), before + DriftManager::kContinueTime, 2.0f);
}

// ---- After a free-drive event -----------------------------------------------------------------

TEST(InGameScreenButtons, ContinueAfterAnEventPaysAndBringsTheCarBackBehindTheFade) {
    LevelScreensWorld w(GameMode::FREEDRIVE);
    ASSERT_TRUE(w.started);
    // The finished event's level is still out: continuing removes it.
    InGameEventManager& events = *InGameEventManager::Instance();
    auto* area = events.eventAreasParent->transform().GetChild(0)->gameObject().GetComponent<InGameEvents>();
    ASSERT_NE(events.SpawnEventLevel(*area), nullptr);
    GameModeManager::Instance()->SetReward(Cost(300, Currency::Money));
    GameModeManager::Instance()->SetExpReward(25);
    const int cash = w.Cash();
    const int exp = w.game.data()->ExpData()->TotalExp();
    auto& buttons = *ControllerButtons::Instance();
    // Hides the controls first, so that finding them active at the end shows that continuing
    // brought them back.
    buttons.CloseAllButtons();
    CarBehaviour& car = *w.game.car();
    car.transform().SetPosition({500, 0.5f, 500});
    // Brings the physics bodies in line with the moved transform before the world runs again.
    engine::Physics::SyncTransforms();
    auto& fade = *engine::FindObjectOfType<EventLoadingEffect>(true)->blackPanelForLoading;

    InGameScreenButtons::Instance()->OnClickContinueButton();
    // The reward and the experience are paid by the click itself; the move back and the removal of
    // the event follow behind the fade.
    EXPECT_EQ(w.Cash(), cash + 300);
    EXPECT_EQ(w.game.data()->ExpData()->TotalExp(), exp + 25);
    w.game.world.RunFor(1);
    EXPECT_TRUE(fade.gameObject().activeInHierarchy());
    EXPECT_TRUE(fade.raycastTarget()) << "the fade takes every touch";
    w.game.world.RunFor(1.2f);
    // Being within 1 unit of one of the hub's spawn points is enough, because the test does not
    // assume which one is picked.
    bool atASpawnPoint = false;
    for (const auto& point : w.game.hub().spawnPoints)
        atASpawnPoint |= (car.transform().position() - point->position()).magnitude() < 1.0f;
    EXPECT_TRUE(atASpawnPoint);
    // The car is back after 2.2 s, but the controls stay hidden until the fade has closed.
    EXPECT_FALSE(buttons.transform().GetChild(0)->gameObject().activeSelf());
    w.game.world.RunFor(EventLoadingEffect::kCloseDelay + EventLoadingEffect::kFadeOut + 0.2f);
    EXPECT_FALSE(fade.raycastTarget());
    EXPECT_TRUE(buttons.transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(events.GetCurrentlyPlayingEvent(), 0);
}
