/*
 * Plays a free drive on the city map and checks what the overlays of the driving screen show:
 * flare, notices, loading fade, arrow and the event panels. A test starts the game, calls an
 * overlay through its singleton, then reads texts, colours and active flags back. The test moves
 * the game's time itself by running the world, so a timed change is pinned down by one check
 * shortly before it and one shortly after. The singletons are asked for only once the game is
 * known to have started.
 */
#include <gtest/gtest.h>

#include "Game/GameNotifications.h"
#include "Game/InGameEvents.h"
#include "Game/MiniMapManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Game/CheckpointEventInterface.h"
#include "UI/Game/EventLoadingEffect.h"
#include "UI/Game/FlareEffect.h"
#include "UI/Game/GearArrowAnim.h"
#include "UI/Game/MobileDriveButtons.h"
#include "UI/Game/ParkourEventInterface.h"
#include "UI/Game/TestDriveInterface.h"
#include "UI/Game/TimeEventInterface.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// The order of the members matters: they are initialised as declared, and `started` calls Play on
// `game`. The result is kept in a field because a member initialiser cannot fail a test, so each
// test asserts it first.
struct FreeDrive {
    MapGame game;
    bool started = game.Play(GameMode::FREEDRIVE, Map::CITY);
};

TEST(HeadsUpEffects, TheFlareShowsItsColourAndHandsTheOutcomeOnOnlyWhenItHasFaded) {
    FreeDrive g;
    ASSERT_TRUE(g.started);
    FlareEffect& flare = *FlareEffect::Instance();
    engine::GameObject& image = flare.transform().GetChild(0)->gameObject();
    auto& picture = *image.GetComponent<engine::ui::Image>();
    struct Case {
        int type;
        engine::Color colour;
    };
    // The order of the cases is part of the test. Type 2 sets no colour of its own, so its
    // expected white comes from the type 0 flare just before it; placed after type 1 it would have
    // to expect red.
    for (Case c : {Case{1, FlareEffect::kRed}, Case{0, FlareEffect::kWhite}, Case{2, FlareEffect::kWhite}}) {
        int outcomes = 0;
        flare.EventFlare(c.type, [&] { ++outcomes; });
        EXPECT_TRUE(image.activeSelf());
        EXPECT_EQ(picture.color(), c.colour) << c.type;  // type 2 keeps the white of the flare before
        // The outcome must come between 0.4 s and 0.55 s after the flare began, exactly once, with
        // the image already hidden by then.
        g.game.world.RunFor(0.4f);
        EXPECT_EQ(outcomes, 0);
        g.game.world.RunFor(0.15f);
        EXPECT_EQ(outcomes, 1);
        EXPECT_FALSE(image.activeSelf());
    }
    // Without a callback the flare still runs its course.
    flare.EventFlare(1, nullptr);
    g.game.world.RunFor(0.6f);
    EXPECT_FALSE(image.activeSelf());
}

TEST(HeadsUpEffects, ASecondNoticeShowsAtOnceAndTheFirstStillHidesAtItsOwnTime) {
    FreeDrive g;
    ASSERT_TRUE(g.started);
    GameNotifications& notices = *GameNotifications::Instance();
    notices.SendNotification("first");
    g.game.world.RunFor(1);
    EXPECT_NEAR(notices.panel->alpha(), 1, 0.01f);
    notices.SendNotification("second");
    EXPECT_EQ(notices.messageText->text(), "second");
    // The second notice is only 3.6 s old here, yet the panel is gone: the hide timed from the
    // first notice takes down the panel that both share.
    g.game.world.RunFor(3.6f);  // 4.6 s after the first
    EXPECT_NEAR(notices.panel->alpha(), 0, 0.01f);
}

TEST(HeadsUpEffects, TheLoadingFadeTakesTouchesWhileItShowsAndBringsTheMiniMapBack) {
    FreeDrive g;
    ASSERT_TRUE(g.started);
    g.game.world.Step();
    engine::ui::Canvas& mapCanvas = *MiniMapManager::Instance()->mainCanvas;
    // The canvas must be on beforehand, or finding it off after Open would prove nothing. The
    // brake button is checked for the same reason.
    ASSERT_TRUE(mapCanvas.enabled());
    EventLoadingEffect& loading = *EventLoadingEffect::Instance();
    engine::ui::Button& brake = *MobileDriveButtons::Instance()->brakeButton;
    ASSERT_TRUE(brake.IsReachable());

    bool black = false;
    loading.Open([&] { black = true; });
    EXPECT_FALSE(mapCanvas.enabled());
    EXPECT_FALSE(brake.IsReachable()) << "the black panel takes the touch";
    // The callback belongs to full black, about 2 s after Open: not yet at 1.9 s, done at 2.1 s.
    g.game.world.RunFor(1.9f);
    EXPECT_FALSE(black);
    g.game.world.RunFor(0.2f);
    EXPECT_TRUE(black);
    EXPECT_NEAR(loading.blackPanelForLoading->color().a, 1, 0.01f);

    loading.Close(nullptr);
    // Closing takes longer than opening. The mini map is still off 2.6 s after Close and on at 2.7
    // s.
    g.game.world.RunFor(2.6f);
    EXPECT_FALSE(mapCanvas.enabled());
    g.game.world.RunFor(0.1f);
    EXPECT_TRUE(mapCanvas.enabled());
    EXPECT_NEAR(loading.blackPanelForLoading->color().a, 0, 0.01f);
    // The panel's object stays active even when fully transparent, so the brake button below has
    // to become reachable without the panel being switched off.
    EXPECT_TRUE(loading.blackPanelForLoading->gameObject().activeSelf());
    EXPECT_TRUE(brake.IsReachable());
}

TEST(HeadsUpEffects, TheGearArrowLoopsOnceHoweverOftenItShows) {
    FreeDrive g;
    ASSERT_TRUE(g.started);
    auto& arrowObject = g.game.world.scene().CreateObject("Arrow");
    auto& end = g.game.world.scene().CreateObject("End");
    end.transform().SetPosition({10, 0, 0});
    // The object is off while the component gets its finish point, so the animation starts at
    // SetActive(true) with an end to move to.
    arrowObject.SetActive(false);
    auto& arrow = arrowObject.AddComponent<GearArrowAnim>();
    arrow.finishPoint = &end.transform();
    // The running game may have tweens of its own, so the count is compared with the one taken
    // just before the arrow shows.
    const int before = engine::tween::PlayingCount();
    arrowObject.SetActive(true);
    EXPECT_TRUE(arrow.animStarted);
    EXPECT_EQ(engine::tween::PlayingCount(), before + 1);
    arrowObject.SetActive(false);
    arrowObject.SetActive(true);
    // Hiding and showing again must not add a second tween, which would move the same transform
    // alongside the first.
    EXPECT_EQ(engine::tween::PlayingCount(), before + 1);
    // Back and forth: at the far end after one stroke, home again after two.
    g.game.world.RunFor(1);
    EXPECT_NEAR(arrowObject.transform().position().x, 10, 0.3f);
    g.game.world.RunFor(1);
    EXPECT_NEAR(arrowObject.transform().position().x, 0, 0.3f);
}

TEST(HeadsUpInterfaces, AnEventCountsDown321GoOnGameTimeThenStartsItsClock) {
    FreeDrive g;
    ASSERT_TRUE(g.started);
    TimeEventInterface& hud = *TimeEventInterface::Instance();
    auto& record = g.game.world.scene().CreateObject("Event").AddComponent<InGameEvents>();
    record.levelNumber = 7;
    int callbacks = 0, starts = 0;
    // Two signals mark the start, the callback given to Open and the startEvent listeners. They
    // are counted apart, and each must come once.
    hud.startEvent.Add(g.game.recorder, [&](InGameEvents& info) {
        ++starts;
        // Addresses are compared: listeners get the very record that was opened, not a copy with
        // equal values.
        EXPECT_EQ(&info, &record);
    });
    hud.Open([&] { ++callbacks; }, record);
    EXPECT_TRUE(hud.content->activeSelf());
    EXPECT_TRUE(hud.countdownPanel->activeSelf());
    EXPECT_FALSE(hud.topPanel->activeSelf());
    const std::string level = LanguageManager::Instance()->GetValue("eventLevelNumber");
    EXPECT_EQ(hud.levelNumberText->text(), level + " 07");

    // The odd 0.55 s puts the later checks, one second apart, well inside each step: 0.55 s shows
    // 3, 1.55 s shows 2, 2.55 s shows 1 and 3.55 s shows GO!.
    g.game.world.RunFor(0.55f);
    EXPECT_EQ(hud.countdownText->text(), "3");
    // Paused, the countdown holds.
    engine::Time::SetTimeScale(0);
    // Had the countdown run on through these 2 s, it would stand at 2.55 s and show 1.
    g.game.world.RunFor(2);
    EXPECT_EQ(hud.countdownText->text(), "3");
    // The time scale is set through a static call, not on this world, so it has to go back to 1
    // before anything else is timed.
    engine::Time::SetTimeScale(1);
    g.game.world.RunFor(1);
    EXPECT_EQ(hud.countdownText->text(), "2");
    g.game.world.RunFor(1);
    EXPECT_EQ(hud.countdownText->text(), "1");
    g.game.world.RunFor(1);
    EXPECT_EQ(hud.countdownText->text(), "GO!");
    EXPECT_EQ(starts, 0);
    // Now 3.85 s of game time have passed. The panels change places and both start signals fire in
    // the 0.3 s since GO! was seen.
    g.game.world.RunFor(0.3f);
    EXPECT_EQ(hud.countdownText->text(), " ");
    EXPECT_FALSE(hud.countdownPanel->activeSelf());
    EXPECT_TRUE(hud.topPanel->activeSelf());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(starts, 1);

    // Whole seconds are cut, not rounded: 8.9 shows 8. A time just past the end shows 0 and no
    // minus sign.
    hud.ChangeTimeText(8.9f);
    EXPECT_EQ(hud.timeCountdownText->text(), "8");
    hud.ChangeTimeText(-0.2f);
    EXPECT_EQ(hud.timeCountdownText->text(), "0");
}

TEST(HeadsUpInterfaces, OpeningOneInterfaceHidesTheOthersAndLevelNumbersTakeTwoDigits) {
    FreeDrive g;
    ASSERT_TRUE(g.started);
    auto& record = g.game.world.scene().CreateObject("Event").AddComponent<InGameEvents>();
    record.levelNumber = 12;
    CheckpointEventInterface& checkpoint = *CheckpointEventInterface::Instance();
    checkpoint.OpenEvent([] {}, record);
    const std::string level = LanguageManager::Instance()->GetValue("eventLevelNumber");
    EXPECT_EQ(checkpoint.levelNumberText->text(), level + " 12");
    EXPECT_EQ(checkpoint.eventText->text(), LanguageManager::Instance()->GetValue("checkpoint") + " EVENT");
    checkpoint.ChangeCheckpointText(2, 5);
    EXPECT_EQ(checkpoint.checkpointsCountText->text(), "2/5");

    // The same record is used again with another number, now one digit long, so the padding to 09
    // is seen next to the unpadded 12.
    record.levelNumber = 9;
    ParkourEventInterface& parkour = *ParkourEventInterface::Instance();
    parkour.Open(record);
    EXPECT_TRUE(parkour.content->activeSelf());
    // The test never closes the checkpoint interface; opening the parkour one has to hide it.
    EXPECT_FALSE(checkpoint.content->activeSelf());
    EXPECT_EQ(parkour.levelNumberText->text(), level + " 09");
}

TEST(HeadsUpInterfaces, TheTestDriveClockCountsDownAndHidesInTheLastSecond) {
    FreeDrive g;
    ASSERT_TRUE(g.started);
    TestDriveInterface& hud = *TestDriveInterface::Instance();
    hud.Open(90);
    EXPECT_TRUE(hud.content->activeSelf());
    EXPECT_TRUE(hud.topPanel->activeSelf());
    struct Case {
        float left;
        const char* text;
    };
    // Minutes and seconds both take two digits and fractions are dropped: 65.2 s is 1 minute and 5
    // seconds, shown as 01:05.
    for (Case c : {Case{90, "01:30"}, Case{65.2f, "01:05"}, Case{9.4f, "00:09"}, Case{1.2f, "00:01"}}) {
        hud.UpdateTimerText(c.left);
        EXPECT_EQ(hud.timerText->text(), c.text) << c.left;
        EXPECT_TRUE(hud.content->activeSelf());
    }
    // Below one second the whole content hides, so the clock never stands at 00:00. The last case
    // above, 1.2 s, still shows it.
    hud.UpdateTimerText(0.8f);
    EXPECT_FALSE(hud.content->activeSelf());
}

}  // namespace
