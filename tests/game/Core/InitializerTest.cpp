/*
 * Loads the Startup scene under different conditions and checks how far the Initializer gets. With
 * everything in place it prepares the process and the next step shows the splash screen. Without
 * the expansion data, or without the realtime settings, it stays in Startup with Initialized
 * false, and the reason appears in a dialog or in the log. Resources, settings and an existing
 * language manager therefore have to be arranged before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "engine/platform/Screen.h"
#include "engine/realtime/RealtimeSettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"

TEST(Initializer, StartUpPreparesTheProcessAndHandsOverToTheSplash) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    // The screen size and the time scale are set to recognizable values before loading: the size
    // must be recorded as the original one, and the 0.5 must be reset to 1.
    engine::Screen::SetSize(1280, 720);
    engine::Time::SetTimeScale(0.5f);
    world.LoadScene(GameScenes::Startup);
    EXPECT_TRUE(Initializer::Initialized);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
    EXPECT_EQ(Initializer::OriginalScreenWidth, 1280);
    EXPECT_EQ(Initializer::OriginalScreenHeight, 720);
    EXPECT_EQ(engine::realtime::RealtimeSettings::Instance()->appSettings->appIdRealtime,
              Initializer::RealtimeAppId());
    EXPECT_EQ(Initializer::RealtimeAppId().size(), 36u);
    // Initialized is true directly after the load, but the change to the splash screen is looked
    // for after one more step.
    world.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SplashScreen");
}

// Both std::snprintf and std::stod follow the C locale. Under one with a decimal comma the first
// would write "1,50" and the second would stop at the point and return 2.
TEST(Initializer, NumbersAreWrittenWithAPointAfterStartUp) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    world.LoadScene(GameScenes::Startup);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
    EXPECT_STREQ(buffer, "1.50");
    EXPECT_EQ(std::stod("2.25"), 2.25);
}

namespace {
// Resources holding the localization table but not the expansion data's marker.
struct WithoutExpansionData {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("curbside-no-obb-" + std::to_string(::getpid()));
    WithoutExpansionData() {
        std::filesystem::create_directories(folder);
        // The table is copied so that the error dialog can still be worded although the expansion
        // data is absent.
        std::filesystem::copy_file(engine::Application::contentPath() / "Resources" / "Localization.txt",
                                   folder / "Localization.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~WithoutExpansionData() { std::filesystem::remove_all(folder); }
};

engine::ui::Button& ButtonOf(const engine::Ref<engine::GameObject>& object) {
    return *object->GetComponent<engine::ui::Button>();
}
}  // namespace

TEST(Initializer, WithoutTheExpansionDataOnlyTheStoreDialogShows) {
    engine::testing::TestWorld world;
    WithoutExpansionData resources;
    // Has to come before the load, because start-up looks for the marker while the scene is
    // loading.
    engine::Resources::SetRoot(resources.folder);
    RegisterGameScenes();
    engine::Settings::Set("applicationIdentifier", "com.example.app");
    engine::DeviceInfo::SetSystemLanguage(engine::SystemLanguage::German);
    world.LoadScene(GameScenes::Startup);
    // A second of running gives a delayed scene change the chance to happen; the scene must still
    // be Startup afterwards.
    world.RunFor(1.0f);
    EXPECT_FALSE(Initializer::Initialized);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);

    ASSERT_TRUE(LanguageManager::Instance());
    // The test placed no manager of its own, so this one came with loading the scene. It words the
    // dialog in the device's language, here German.
    EXPECT_EQ(LanguageManager::Instance()->gameObject().name(), "LanguageManager");
    ASSERT_TRUE(DialogSystem::_instance);
    Dialog* dialog = DialogSystem::_instance->DialogList.front().get();
    // A dialog that is on show is marked as not useable, which keeps it apart from the free ones
    // in the list.
    ASSERT_FALSE(dialog->isUseable);
    EXPECT_EQ(dialog->Title->text(), "Fehler");
    EXPECT_EQ(dialog->Body->text(), LanguageManager::Instance()->GetValue("obbExtensionNotFound"));
    EXPECT_EQ(dialog->Button1Text->text(), "Herunterladen");
    EXPECT_EQ(dialog->Button2Text->text(), "Schließen");

    // "download" opens the store page and leaves the dialog up for the player's return.
    EXPECT_TRUE(ButtonOf(dialog->Button1).Click());
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], "market://details?id=com.example.app");
    EXPECT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_FALSE(engine::Application::quitRequested());
    // "close" quits.
    EXPECT_TRUE(ButtonOf(dialog->Button2).Click());
    EXPECT_TRUE(engine::Application::quitRequested());
    // Asking to quit does not move start-up on either: the scene stays the same for another
    // second.
    world.RunFor(1.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);
}

TEST(Initializer, AnExistingLanguageManagerWordsTheDialog) {
    engine::testing::TestWorld world;
    WithoutExpansionData resources;
    engine::Resources::SetRoot(resources.folder);
    RegisterGameScenes();
    LanguageManager* kept = nullptr;
    {
        engine::DeferAwake wiring;
        kept = &world.scene().CreateObject("Kept").AddComponent<LanguageManager>();
        // Set while wiring is still alive; the object has to outlast the scene change to Startup
        // below.
        kept->isDontDestroyOnLoad = true;
    }
    LanguageManager& manager = *kept;
    manager.Init();
    // Turkish is chosen by hand, so the title "Hata" proves that start-up used this manager and
    // did not put a new one in its place.
    manager.ChangeLanguage(LanguageType::Turkish);
    world.LoadScene(GameScenes::Startup);
    EXPECT_EQ(LanguageManager::Instance(), &manager);
    EXPECT_EQ(DialogSystem::_instance->DialogList.front()->Title->text(), "Hata");
}

TEST(Initializer, ADialogThatCannotShowStopsStartUpWithItsMessage) {
    engine::testing::TestWorld world;
    WithoutExpansionData resources;
    engine::Resources::SetRoot(resources.folder);
    // This Startup scene holds nothing but the Initializer, so there is no dialog system to show
    // the error. The failure is then logged under the Initializer's name and does not escape from
    // LoadScene.
    engine::SceneManager::Register("Startup", GameScenes::Startup, [](engine::Scene& scene) {
        scene.CreateObject("Initializer").AddComponent<Initializer>();
    });
    engine::LogCapture log;
    world.LoadScene(GameScenes::Startup);
    EXPECT_TRUE(log.Contains("Initializer.Awake DialogSystem : "));
    EXPECT_FALSE(Initializer::Initialized);
}

TEST(Initializer, AMissingRealtimeSettingsObjectStopsStartUp) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    // The resources are left complete here, so the missing settings object is the one reason for
    // stopping.
    engine::realtime::RealtimeSettings::SetInstance(nullptr);
    engine::LogCapture log;
    world.LoadScene(GameScenes::Startup);
    world.Step();
    EXPECT_FALSE(Initializer::Initialized);
    EXPECT_TRUE(log.Contains("RealtimeSettings is missing"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);
}

// The two forms differ in more than their start: the market form ends with the identifier, while
// the web form takes its base from the settings and appends the language.
TEST(Initializer, MarketUrlsHaveTheirExactForms) {
    engine::testing::TestWorld world;
    engine::Settings::Set("applicationIdentifier", "com.example.app");
    engine::Settings::Set("storeWebPage", "https://store.example/details?id=");
    EXPECT_EQ(Initializer::GetMarketUrl(true), "market://details?id=com.example.app");
    EXPECT_EQ(Initializer::GetMarketUrl(false), "https://store.example/details?id=com.example.app&hl=en");
}
