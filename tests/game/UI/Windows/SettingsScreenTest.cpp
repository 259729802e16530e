#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using Prefs = SettingsPreferences;

namespace {
struct Screen {
    engine::Object subscriber;  // owns the test's handlers
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data;
    SettingsScreen* screen = nullptr;

    explicit Screen(SceneType type) {
        Initializer::Initialized = true;
        SceneDeterminer::SetSceneType(type);
        data = GivePlayerRecord(world.scene());
        auto& canvas = world.scene().CreateObject("Canvas");
        auto& screens = canvas.AddComponent<ScreenManager>();
        screen = &canvas.CreateChild("SettingsScreen").AddComponent<SettingsScreen>();
        screens.screens.push_back(screen);
        world.Step();
    }
    SaveSystemDataArchitecture::SettingsData& Saved() { return *data->SettingsData(); }
};
}  // namespace

TEST(SettingsScreen, MapsOutOfRangeChoicesAndAnnouncesTheStoredValue) {
    Screen s(SceneType::MainMenu);
    std::vector<int> graphics, resolutions, controls, pedals;
    s.screen->onChangeGraphicSettings.Add(
        s.subscriber, [&](Prefs::GraphicsSettings g) { graphics.push_back(static_cast<int>(g)); });
    s.screen->onChangeResolution.Add(
        s.subscriber, [&](Prefs::Resolution r) { resolutions.push_back(static_cast<int>(r)); });
    s.screen->onChangeControls.Add(s.subscriber,
                                   [&](Prefs::Control c) { controls.push_back(static_cast<int>(c)); });
    s.screen->onChangeGasPedalType.Add(s.subscriber,
                                       [&](Prefs::GasPedal p) { pedals.push_back(static_cast<int>(p)); });
    for (int index : {7, -1, 3}) s.screen->ChangeGraphics(index);
    for (int index : {1, 0, 2, 5}) s.screen->ChangeResolution(index);
    for (int index : {2, 1, 0, 9}) s.screen->ChangeControl(index);
    for (int index : {1, 0, 4}) s.screen->ChangeGasPedal(index);
    EXPECT_EQ(graphics, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(resolutions, (std::vector<int>{2, 1, 3, 2}));
    EXPECT_EQ(controls, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(pedals, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(s.Saved().Graphic(), Prefs::GraphicsSettings::Low);
    EXPECT_EQ(s.Saved().Resolution(), Prefs::Resolution::Medium);
}

TEST(SettingsScreen, TheSpeedUnitIsAnnouncedOnlyInAGameScene) {
    for (auto [type, announced] : {std::pair{SceneType::MainMenu, 0}, {SceneType::Game, 1}}) {
        Screen s(type);
        int events = 0;
        s.screen->onChangeSpeedUnit.Add(s.subscriber, [&](Prefs::SpeedUnit) { ++events; });
        s.screen->ChangeSpeedUnit(1);
        EXPECT_EQ(s.Saved().SpeedUnitType(), Prefs::SpeedUnit::MPH);
        EXPECT_EQ(events, announced);
    }
}
