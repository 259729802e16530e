/*
 * Checks when a marked menu button and the multiplayer countdown request an interstitial. Game
 * builds the managers around a local mediation agent that counts requests, which lets a test tell
 * asking whether an advert is ready from showing one. The button tests let simulated time pass and
 * then press. The countdown tests only run time and watch the text, the time left and the number
 * of shows.
 */
#include <gtest/gtest.h>

#include <string>

#include "Native/ADSManager.h"
#include "Native/MultiplayerAdManager.h"
#include "Native/PluginCenter.h"
#include "Native/TriggerInterstitialButton.h"
#include "Scenes/SceneBuilders.h"
#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "engine/core/Engine.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

using engine::services::AdMediation;
using engine::services::LocalAdMediation;
using Mode = GameModeManager::GameMode;

namespace {
// The advertising manager with a local agent, the remote data and the game-mode holder.
struct Game {
    engine::testing::TestWorld world;
    std::shared_ptr<LocalAdMediation> agent = std::make_shared<LocalAdMediation>();
    RemoteData* remote = nullptr;
    GameModeManager* modes = nullptr;
    ADSManager* ads = nullptr;

    explicit Game(Mode mode) {
        // Set before the advertising manager is created, so that its calls reach the local agent
        // from the beginning.
        AdMediation::SetAgent(agent);
        auto& scene = world.scene();
        remote = &scene.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>().remoteData;
        modes = &scene.CreateObject("GameModeManager").AddComponent<GameModeManager>();
        modes->ChooseMode(mode);
        ads = &scene.CreateObject("ADSManager").AddComponent<ADSManager>();
    }
    // Interstitials load from now on, and one is loaded.
    void LoadAnInterstitial() {
        engine::Settings::Set("adInterstitialAvailable", "true");
        ads->LoadInterstitial();
        // Gives the load a frame to complete.
        world.Step();
    }
    // Both counts are totals since the game was built, not since the last press.
    int Shows() const { return agent->Count("ShowInterstitial"); }
    int Asks() const { return agent->Count("IsInterstitialReady"); }
};

// A menu button marked to trigger interstitials.
struct MarkedButton {
    engine::ui::Button* button = nullptr;
    explicit MarkedButton(engine::Scene& scene) {
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        button = &SceneWidgets::MakeButton(canvas, "PlayButton", {0, 0}, {200, 100});
        button->gameObject().AddComponent<TriggerInterstitialButton>();
    }
    void Press() { ASSERT_TRUE(button->Click()); }
};
}  // namespace

TEST(TriggerInterstitialButton, APressInAMultiplayerGameNeverAsksForAnInterstitial) {
    Game g(Mode::MULTIPLAYER);
    MarkedButton b(g.world.scene());
    g.remote->SetShowInterstitialWhenFirstActionHappened(true);
    // Long enough for the periodic rule, which already asks after 121 s in the next test. With the
    // first-action rule switched on as well, only the game mode can hold the request back.
    g.world.RunFor(130, 0.25f);
    b.Press();
    EXPECT_EQ(g.Asks(), 0);
}

TEST(TriggerInterstitialButton,
     ThePeriodicRuleAsksEvenWithoutAReadyInterstitialAndThenSkipsTheFirstActionRule) {
    Game g(Mode::PARKING);
    engine::Settings::Set("adInterstitialAvailable", "false");
    g.remote->SetShowInterstitialWhenFirstActionHappened(true);
    MarkedButton b(g.world.scene());
    // Both rules could apply to this press, so a count of one shows that the periodic rule ends
    // the handling of the press even when its request is refused.
    g.world.RunFor(121, 0.25f);
    b.Press();
    EXPECT_EQ(g.Asks(), 1);  // one request on this press, by the periodic rule
    EXPECT_FALSE(TriggerInterstitialButton::ShowedInterstitialWhenFirstActionHappened);

    // The refusal does not hold back later presses: once an interstitial is loaded, the next press
    // shows it.
    g.LoadAnInterstitial();
    b.Press();
    EXPECT_EQ(g.Shows(), 1);
    g.world.Step();  // closed: the period starts again
    b.Press();
    EXPECT_EQ(g.Shows(), 1);  // less than 10 s since the last one
}

TEST(TriggerInterstitialButton, TheFirstActionInterstitialComesOncePerRunAndOnlyWhenReallyRequested) {
    Game g(Mode::FREEDRIVE);
    // Without the periodic rule, only the first-action rule can make a request.
    g.remote->SetCanShowInterstitialEveryXSeconds(false);
    g.remote->SetShowInterstitialWhenFirstActionHappened(true);
    engine::Settings::Set("adInterstitialAvailable", "false");
    MarkedButton b(g.world.scene());
    g.world.RunFor(8.5f);
    b.Press();  // 10 s since 1 s before the start have not passed yet
    EXPECT_EQ(g.Asks(), 0);
    // The time is counted from 1 s before the start. The earlier press came at 8.5 + 1 = 9.5 s,
    // too early; this one comes at 10.5 s, past the 10 s limit.
    g.world.RunFor(1.0f);
    b.Press();  // none ready: asked, refused, the flag stays clear
    EXPECT_EQ(g.Asks(), 1);
    EXPECT_FALSE(TriggerInterstitialButton::ShowedInterstitialWhenFirstActionHappened);

    g.LoadAnInterstitial();
    b.Press();
    EXPECT_EQ(g.Shows(), 1);
    EXPECT_TRUE(TriggerInterstitialButton::ShowedInterstitialWhenFirstActionHappened);
    // Thirty seconds are well past the 10 s limit, so only the flag can stop a second show.
    g.world.RunFor(30, 0.25f);
    b.Press();
    EXPECT_EQ(g.Shows(), 1);
}

namespace {
// A game with the multiplayer advert manager and its text. The remote period is set before the
// manager is created and the first frame is run, because the manager reads it only once.
struct Countdown {
    // A quarter of a second is exact in binary floating point, so the many steps do not add
    // rounding errors of their own.
    static constexpr float kStep = 0.25f;
    Game game;
    MultiplayerAdManager* manager = nullptr;
    engine::ui::Text* text = nullptr;

    explicit Countdown(float period, Mode mode = Mode::MULTIPLAYER) : game(mode) {
        game.remote->SetMultiplayerAdsTime(period);
        manager = &AddMultiplayerAdManager(game.world.scene());
        text = manager->InformationText.get();
        game.world.Step();
    }
    bool Shown() const { return text->gameObject().activeSelf(); }
    void Run(float seconds) { game.world.RunFor(seconds, kStep); }
};
}  // namespace

TEST(MultiplayerAdManager, ThePeriodsLastTenSecondsCountDownAndItsEndAsksForAnInterstitial) {
    Countdown c(240);
    // About 11 s are left after 229 s, so the text is still hidden. Another 1.5 s leaves about 9.5
    // s, shown as 9 because the fraction is cut off.
    c.Run(229);
    EXPECT_FALSE(c.Shown());
    c.Run(1.5f);
    ASSERT_TRUE(c.Shown());
    EXPECT_EQ(c.text->text(), "Ads in: 9");
    c.Run(9.0f);  // under half a second left
    EXPECT_EQ(c.text->text(), "Ads in: 0");
    EXPECT_TRUE(c.Shown());
    EXPECT_EQ(c.game.Shows(), 0);
    c.Run(0.5f);
    EXPECT_FALSE(c.Shown());
    EXPECT_EQ(c.game.Shows(), 1);
    // The countdown has started again from the full 240 s.
    EXPECT_GT(c.manager->timeAsSecond, 239.5f);

    // The period was read once: a later remote value changes nothing.
    c.game.remote->SetMultiplayerAdsTime(30);
    // Sixty seconds would have ended a 30 s period, but not the 240 s one still in use.
    c.Run(60);
    EXPECT_EQ(c.game.Shows(), 1);
}

TEST(MultiplayerAdManager, ThePauseScreenHidesTheTextAndHoldsTheTimeLeft) {
    Countdown c(240);
    c.Run(235);
    ASSERT_TRUE(c.Shown());
    const float left = c.manager->timeAsSecond;
    c.manager->isPaused = true;
    c.game.world.Step();
    EXPECT_FALSE(c.Shown());
    // Longer than the roughly 5 s left, so a countdown that went on during the pause would have
    // shown an interstitial.
    c.Run(30);
    EXPECT_FLOAT_EQ(c.manager->timeAsSecond, left);
    EXPECT_EQ(c.game.Shows(), 0);
    c.manager->isPaused = false;
    c.game.world.Step(Countdown::kStep);
    EXPECT_TRUE(c.Shown());
    // Exactly one step is taken off: the paused time is not caught up.
    EXPECT_FLOAT_EQ(c.manager->timeAsSecond, left - Countdown::kStep);
}

TEST(MultiplayerAdManager, APeriodOfZeroOrOutsideMultiplayerNeverCountsDown) {
    {
        // The inner scope destroys this world before the next one is built.
        Countdown c(0);
        c.Run(60);
        EXPECT_FALSE(c.Shown());
        EXPECT_EQ(c.game.Shows(), 0);
    }
    // A 15 s period would end within the 30 s run, so only the mode keeps the countdown from
    // starting.
    Countdown c(15, Mode::FREEDRIVE);
    c.Run(30);
    EXPECT_FALSE(c.Shown());
    EXPECT_EQ(c.game.Shows(), 0);
}
