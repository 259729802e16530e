/*
 * Checks that a debug console living in the persistent scene is removed by a scene load unless the
 * debug settings ask to keep it. Initialize hooks the static sceneLoaded event, so it has to run
 * before the load whose effect a test observes. The DebugSettingsAsset tests cover the settings
 * behind that decision, with the asset present and with its folder absent.
 */
#include <gtest/gtest.h>

#include "SystemsAndManagers/DebugSettings.h"
#include "SystemsAndManagers/InGameConsoleSwitch.h"
#include "engine/core/Engine.h"
#include "engine/kits/DebugConsole.h"
#include "engine/testing/TestWorld.h"

namespace {

struct ConsoleSwitch : ::testing::Test {
    engine::testing::TestWorld world;

    ConsoleSwitch() {
        engine::SceneManager::Register("Menu", 0, [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    }
    // The console as the game carries it: on an object that outlives scene changes.
    static void AddConsole(bool active = true) {
        auto& object = engine::SceneManager::DontDestroyOnLoadScene().CreateObject("InGameDebugConsole");
        object.AddComponent<engine::DebugConsole>();
        object.SetActive(active);
    }
    // The true argument includes inactive objects; otherwise a console that is merely switched off
    // would count as removed.
    static bool ConsolePresent() { return engine::FindObjectOfType<engine::DebugConsole>(true) != nullptr; }
    void LoadMenu() {
        world.LoadScene("Menu");
        // Lets work left for the next frame finish before a test looks for the console.
        world.Step();
    }
};

TEST_F(ConsoleSwitch, RemovesTheConsoleAfterEverySceneLoad) {
    InGameConsoleSwitch::Initialize();
    AddConsole();
    LoadMenu();
    EXPECT_FALSE(ConsolePresent());

    // The second round shows that the hook outlives the first load and that an inactive console is
    // removed too.
    AddConsole(false);
    LoadMenu();
    EXPECT_FALSE(ConsolePresent());
}

TEST_F(ConsoleSwitch, KeepsTheConsoleWhenTheDebugSettingsAskForIt) {
    ASSERT_NE(DebugSettings::Instance(), nullptr);
    DebugSettings::Instance()->inGameConsole = true;
    ASSERT_TRUE(DebugSettings::InGameConsole());
    InGameConsoleSwitch::Initialize();
    AddConsole();
    // Loaded twice, since the console has to survive later loads and not only the first.
    LoadMenu();
    LoadMenu();
    EXPECT_TRUE(ConsolePresent());
}

TEST_F(ConsoleSwitch, RegistersOnceHoweverOftenItIsInitialized) {
    // Measured relative to the handlers already there; two Initialize calls may add just one.
    const size_t before = engine::SceneManager::sceneLoaded.size();
    InGameConsoleSwitch::Initialize();
    InGameConsoleSwitch::Initialize();
    EXPECT_EQ(engine::SceneManager::sceneLoaded.size(), before + 1);
}

TEST_F(ConsoleSwitch, ASceneWithoutConsoleLoadsAsUsual) {
    InGameConsoleSwitch::Initialize();
    LoadMenu();
    EXPECT_NE(engine::GameObject::Find("Menu"), nullptr);
}

TEST(DebugSettingsAsset, ShipsWithEverySwitchOff) {
    engine::testing::TestWorld world;
    DebugSettings* settings = DebugSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(DebugSettings::InGameConsole());
    EXPECT_FALSE(DebugSettings::TestMode());
    EXPECT_FALSE(settings->unlockAllCars);
    EXPECT_EQ(settings->testCash, 1000000);
    EXPECT_EQ(settings->testUserLevel, 50);
}

TEST(DebugSettingsAsset, AMissingAssetMeansNoConsoleAndNoTestMode) {
    engine::testing::TestWorld world(
        {.resources = std::filesystem::temp_directory_path() / "curbside-no-such-folder"});
    // Instance() is null here, yet the static queries below still answer false, so they can be
    // called without checking it first.
    EXPECT_EQ(DebugSettings::Instance(), nullptr);
    EXPECT_FALSE(DebugSettings::InGameConsole());
    EXPECT_FALSE(DebugSettings::TestMode());
}

}  // namespace
