// The event screens and popups of the city map as the hub and the event manager open them.
#include <gtest/gtest.h>

#include "Game/InGameEventManager.h"
#include "Game/MysteryReward.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Windows/CheckpointEventCompletedScreen.h"
#include "UI/Windows/EventFailScreen.h"
#include "UI/Windows/MysteryRewardPopup.h"
#include "UI/Windows/SpeedEventPopup.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Event = InGameEvents::Event;

// The event is invoked on the hub directly, so no race has to be driven. The content is active at
// once, but the reward text starts empty and the buttons inactive; the rest of the test walks the
// clock through the reveal.
TEST(EventWindows, ACheckpointResultTypesItsFiguresAndShowsItsButtonsAfterTheReveal) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    auto& screen = *engine::FindObjectOfType<CheckpointEventCompletedScreen>(true);
    game.hub().openCheckpointEventCompletedScreen.Invoke(Event::CheckpointEvent, 1500, 40, "");
    EXPECT_TRUE(screen.ContentShowing());
    EXPECT_EQ(screen.rewardText->text(), "");
    EXPECT_FALSE(screen.buttons->gameObject().activeSelf());
    // The panel fades in over 0.5 s; the buttons come 1.95 s after that.
    game.world.RunFor(0.5f + 1.85f);
    // 2.35 s have run here against the 2.45 s at which the buttons are due. The next step takes
    // the clock to 2.55 s, so the two checks bracket that moment by 0.1 s on either side.
    EXPECT_FALSE(screen.buttons->gameObject().activeSelf());
    game.world.RunFor(0.2f);
    EXPECT_TRUE(screen.buttons->gameObject().activeSelf());
    game.world.RunFor(1.5f);
    EXPECT_EQ(screen.rewardText->text(), "1,500");
    EXPECT_EQ(screen.expText->text(), "40");
    EXPECT_GT(screen.buttons->alpha(), 0.99f);
}

TEST(EventWindows, TheSpeedPopupShowsTheCapturedSpeedThenTheRequiredOneWhenTooSlow) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    // A reference into the shared settings: assigning it changes what later SpeedLine calls print.
    // It goes back to KMH below because the popup's text is expected in KPH.
    auto& units = engine::VehicleSettings::Instance().units;
    EXPECT_EQ(SpeedEventPopup::SpeedLine("Speed", 101.5f), "Speed: 102 KPH");
    EXPECT_EQ(SpeedEventPopup::SpeedLine("Speed", 100.5f), "Speed: 100 KPH") << "halves go to the even one";
    units = engine::VehicleSettings::Units::MPH;
    // The speed is passed in km/h whatever unit is shown: 101.5 times 0.6214 is 63.07, printed as
    // 63.
    EXPECT_EQ(SpeedEventPopup::SpeedLine("Speed", 101.5f), "Speed: 63 MPH");
    units = engine::VehicleSettings::Units::KMH;

    auto& popup = *engine::FindObjectOfType<SpeedEventPopup>(true);
    InGameEventManager::Instance()->onSpeedEvent.Invoke(100, false, 0);
    EXPECT_EQ(popup.speedText->color(), SpeedEventPopup::kWhite);
    game.world.RunFor(2.0f);
    // At 2.0 s the required speed is not yet named; at 2.5 s it has replaced the captured one, in
    // red; at 3.1 s the panel asking for more speed is up; by 7.6 s the popup has closed.
    EXPECT_EQ(popup.speedText->text().find(LanguageManager::Instance()->GetValue("requiredSpeed")),
              std::string::npos);
    game.world.RunFor(0.5f);
    EXPECT_EQ(popup.speedText->text(), LanguageManager::Instance()->GetValue("requiredSpeed") + ": 100 KPH");
    EXPECT_EQ(popup.speedText->color().r, 1);
    EXPECT_EQ(popup.speedText->color().g, 0);
    game.world.RunFor(0.6f);
    EXPECT_TRUE(popup.beFasterPanel->gameObject().activeSelf());
    game.world.RunFor(4.5f);
    EXPECT_FALSE(popup.speedPanel->activeSelf()) << "it closes itself 4 s later";

    // A pass: green, the reward, and the money flying to within 40 units of its target.
    InGameEventManager::Instance()->onSpeedEvent.Invoke(90, true, 1500);
    EXPECT_EQ(popup.speedText->color(), SpeedEventPopup::kGreen);
    game.world.RunFor(0.5f);
    EXPECT_EQ(popup.rewardMoneyText->text(), "+1,500");
    game.world.RunFor(3);
    const auto goal = popup.moneyGoPositionRectTransform->rect().center();
    for (engine::Transform* icon : popup.animMoneyIconsParent->children()) {
        const auto at = engine::ui::RectTransform::Of(icon->gameObject()).rect().center();
        // The axes are checked apart, so an icon may land in a square around the target rather
        // than a circle, with 0.5 of slack over the 40 units.
        EXPECT_LE(std::abs(at.x - goal.x), 40.5f);
        EXPECT_LE(std::abs(at.y - goal.y), 40.5f);
    }
}

TEST(EventWindows, AGoldPickupShowsItsIconAndAmountAndTheFailScreenWaitsForTheGame) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    auto& popup = *engine::FindObjectOfType<MysteryRewardPopup>(true);
    // A bare pickup with its fields set by hand is enough, since collecting is announced through
    // the hub's event and needs no collision.
    auto& pickup = game.world.scene().CreateObject("Pickup").AddComponent<MysteryReward>();
    pickup._reward = MysteryReward::Reward::Gold;
    pickup.rewardAmount = 25;
    game.hub().onCollectMysteryReward.Invoke(pickup);
    EXPECT_EQ(popup.mysteryRewardText->text(), "+25");
    EXPECT_EQ(popup.mysteryRewardText->color(), engine::Color(253 / 255.0f, 181 / 255.0f, 43 / 255.0f, 1));
    EXPECT_EQ(popup.mysteryRewardBigRewardIcon->sprite(), popup.goldIcon);
    engine::GameObject& banner = popup.mysteryRewardAnimMoneyIconsParent->parent()->parent()->gameObject();
    EXPECT_TRUE(banner.activeSelf());
    game.world.RunFor(4.2f);
    EXPECT_FALSE(banner.activeSelf());

    // The fail screen comes 0.48 s of game time after the failure; a pause holds it back.
    auto& fail = *engine::FindObjectOfType<EventFailScreen>(true);
    game.hub().OnEventFailed(Event::TimeEvent);
    engine::Time::SetTimeScale(0);
    game.world.RunFor(1);
    // One second has run with the time scale at 0, about twice the 0.48 s delay, and the screen is
    // still hidden. With the scale back at 1 the delay has yet to run, and 0.5 s covers it.
    EXPECT_FALSE(fail.ContentShowing());
    engine::Time::SetTimeScale(1);
    game.world.RunFor(0.5f);
    EXPECT_TRUE(fail.ContentShowing());
}

}  // namespace
