/*
 * Follows SceneLoader through a scene change: it fills the loading canvas, passes through the
 * loading scene, reports progress and hides the canvas once the target is shown. The fixture
 * registers small scenes and lets the Home scene build the loader and the managers, so the
 * pointers are valid only after Home was loaded. The tests then advance the world until a
 * condition holds, as a change takes many frames.
 */
#include <gtest/gtest.h>

#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Scenes/PersistentManagers.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"

namespace {
struct Loader : ::testing::Test {
    engine::testing::TestWorld world;
    SceneLoader* loader = nullptr;
    LanguageManager* language = nullptr;
    GameModeManager* modes = nullptr;

    void SetUp() override {
        engine::SceneManager::Register("Home", 0, [this](engine::Scene& scene) {
            loader = &AddSceneLoader(scene);
            auto& lm = scene.CreateObject("LanguageManager");
            language = &lm.AddComponent<LanguageManager>();
            // Both managers must survive leaving Home, because the tests hold pointers to them
            // across the change.
            language->isDontDestroyOnLoad = true;
            auto& gm = scene.CreateObject("GameModeManager");
            modes = &gm.AddComponent<GameModeManager>();
            modes->isDontDestroyOnLoad = true;
        });
        // The tests reach this scene by its name as well as by its index 1.
        engine::SceneManager::Register("Map", 1,
                                       [](engine::Scene& scene) { scene.CreateObject("MapContent"); });
        engine::SceneManager::Register("LoadingScene", 6, [](engine::Scene&) {});
        world.LoadScene("Home");
        // The captions are compared with looked-up texts, so the language table is made ready
        // before any test runs.
        language->Init();
    }
};
}  // namespace

TEST_F(Loader, ShowsTheMapArtAndNamesAndPassesThroughTheLoadingScene) {
    // Map and mode are chosen before the change, since the canvas is filled as soon as ChangeScene
    // is called.
    modes->ChooseMap(GameModeManager::Map::MOUNTAIN);
    modes->ChooseMode(GameModeManager::GameMode::DRIFT);
    loader->ChangeScene("Map");
    EXPECT_TRUE(loader->loadingCanvas->activeSelf());
    EXPECT_EQ(loader->backgroundImage->sprite(), loader->mountainSprite);
    EXPECT_EQ(loader->varnholtLogo->color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(loader->mapNameText->text(),
              language->GetValue("map") + ": <color=#FFD700>" + "MOUNTAIN" + "</color>");
    EXPECT_EQ(loader->gameModeText->text(),
              language->GetValue("gameMode") + ": <color=#FFD700>DRIFT</color>");

    bool sawLoadingScene = false;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The loading scene is a passing state, so it has to be noted while frames run; after
            // the wait it could no longer be seen.
            if (SceneDeterminer::SceneType() == SceneType::LoadingScene &&
                engine::SceneManager::GetActiveScene().name() == "LoadingScene")
                sawLoadingScene = true;
            return engine::SceneManager::GetActiveScene().name() == "Map" &&
                   !loader->loadingCanvas->activeSelf();
        },
        10));
    EXPECT_TRUE(sawLoadingScene);
    EXPECT_EQ(loader->loadingText->text(), "%100");
}

TEST_F(Loader, AReleaseBuildHoldsTheScreenFourAndAHalfSecondsAlsoAtTimeScaleZero) {
    engine::Application::SetDevelopmentBuild(false);
    // A wait counted in scaled time would never end at scale 0, so both the hold and the
    // measurement rely on unscaled time.
    engine::Time::SetTimeScale(0);
    loader->ChangeScene(1);
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Map"; }, 5));
    double loadedAt = engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(world.RunUntil([&] { return !loader->loadingCanvas->activeSelf(); }, 10));
    double shownFor = engine::Time::unscaledTimeAsDouble() - loadedAt;
    // The clock starts when the wait first sees the new scene, not at the exact moment of the
    // hold, hence a range around 4.5.
    EXPECT_GT(shownFor, 4.0);
    EXPECT_LT(shownFor, 4.7);
}

TEST_F(Loader, ADevelopmentBuildDoesNotHoldAndPercentagesNeverPassAHundred) {
    engine::Application::SetDevelopmentBuild(true);
    std::vector<std::string> shown;
    loader->ChangeScene(1);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Keeps a text only when it differs from the last one, which leaves the sequence of
            // percentages that was shown.
            if (shown.empty() || shown.back() != loader->loadingText->text())
                shown.push_back(loader->loadingText->text());
            return !loader->loadingCanvas->activeSelf();
        },
        2));
    for (auto& text : shown) {
        if (!text.empty()) {
            // The percent sign comes first, so "%100" is cut to "100" before it is converted.
            EXPECT_LE(std::stoi(text.substr(1)), 100);
        }
    }
    EXPECT_EQ(shown.back(), "%100");
}

TEST_F(Loader, ASecondChangeWhileOneRunsIsIgnoredAndUnknownScenesAreErrors) {
    engine::LogCapture log;
    loader->ChangeScene(1);
    // The second request is dropped and not queued: the log mentions it, and the scene reached in
    // the end is still Map.
    loader->ChangeScene(0);
    EXPECT_TRUE(log.Contains("already running"));
    ASSERT_TRUE(world.RunUntil([&] { return !loader->loadingCanvas->activeSelf(); }, 10));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Map");
    try {
        // Asked for after the first change has finished, so the error is about the name and not
        // about a running change.
        loader->ChangeScene("Nowhere");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "SceneLoader.ChangeScene: Nowhere");
    }
}

// Progress counts as complete at 0.9: 0.45 is half of that and gives 50, and 1.0 would give about
// 111 but is held at 100.
TEST(SceneLoaderPercent, RoundsHalvesToEvenAndClamps) {
    EXPECT_EQ(SceneLoader::PercentOf(0.0f), 0);
    EXPECT_EQ(SceneLoader::PercentOf(0.45f), 50);
    EXPECT_EQ(SceneLoader::PercentOf(0.9f), 100);
    EXPECT_EQ(SceneLoader::PercentOf(1.0f), 100);
}
