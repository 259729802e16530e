/*
 * Takes the game along its main road: from start-up to the menu, into a map and back, and through
 * saving and reloading. Most tests call Boot first and then act on the persistent managers; two
 * open a later scene directly and expect to be led through start-up. Tests with two runs give each
 * its own world and pass the save files between them through SavedFiles.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/http/HttpClient.h"
#include "engine/kits/TextCase.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"

namespace fs = std::filesystem;

namespace {
// The type and the build index must both agree before the menu counts as reached.
bool InMainMenu() {
    return SceneDeterminer::SceneType() == SceneType::MainMenu &&
           engine::SceneManager::GetActiveScene().buildIndex() == GameScenes::MainMenu;
}

// Boots the game from the start-up scene until the main menu is up.
bool Boot(engine::testing::TestWorld& world) {
    RegisterGameScenes();
    world.LoadScene(GameScenes::Startup);
    return world.RunUntil(
        [] {
            // Tasks in the background are finished before each look at the scene, so a load that
            // is still running is not mistaken for a standstill.
            engine::TaskPool::WaitIdle();
            return InMainMenu();
        },
        30);
}

// A saved game of a guest: the two files of a data folder, kept between runs.
struct SavedFiles {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path folder = fs::temp_directory_path() / ("curbside-road-" + std::to_string(::getpid()));
    SavedFiles() { fs::create_directories(folder); }
    ~SavedFiles() { fs::remove_all(folder); }
    void Keep(const fs::path& data) {
        // Copying throws if one of the two files is missing, so the game must have saved before
        // this is called.
        for (auto name : {"Data.json", "LoginInfo.json"})
            fs::copy_file(data / name, folder / name, fs::copy_options::overwrite_existing);
    }
    void Restore(const fs::path& data) {
        // Without an overwrite option the copy throws when the target exists. Restore therefore
        // belongs right after a new world is made, before the game has saved anything there.
        for (auto& e : fs::directory_iterator(folder)) fs::copy_file(e.path(), data / e.path().filename());
    }
};

// The cash is set after the reset and before the save, so the file holds this amount.
void PlayAsGuestAndSave(int cash) {
    SaveSystem::Instance()->loginInfo->GuestLogin();
    ResetForLoginClassContainer::OnReset();
    SaveSystem::PlayerData()->SetCash(cash);
    SaveSystem::SaveLocal(true);
}
}  // namespace

TEST(GameRoad, AFirstRunReachesTheMainMenuWithThePersistentManagersAndWritesNothing) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(Boot(world));
    EXPECT_TRUE(Initializer::Initialized);
    EXPECT_TRUE(SceneLoader::Exists());
    EXPECT_TRUE(GameModeManager::Exists());
    ASSERT_TRUE(LanguageManager::Exists());
    EXPECT_TRUE(LanguageManager::isInited);
    // Nobody chose how to play yet: without a login nothing is saved.
    world.RunFor(1.0f);
    EXPECT_FALSE(fs::exists(world.DataPath() / "Data.json"));
}

TEST(GameRoad, AGuestsFirstRunDataIsSavedAndTheNextRunReadsItBack) {
    SavedFiles saved;
    {
        engine::testing::TestWorld world;
        ASSERT_TRUE(Boot(world));
        PlayAsGuestAndSave(4321);
        ASSERT_TRUE(fs::exists(world.DataPath() / "Data.json"));
        saved.Keep(world.DataPath());
    }
    // The first world has ended with its block, so what this one knows of the guest can only come
    // from the restored files.
    engine::testing::TestWorld world;
    saved.Restore(world.DataPath());
    ASSERT_TRUE(Boot(world));
    ASSERT_TRUE(SaveSystem::Instance()->logined);
    EXPECT_EQ(SaveSystem::Instance()->loginInfo->loginMethod, LoginInfo::LoginMethod::Guest);
    EXPECT_EQ(SaveSystem::PlayerData()->Cash(), 4321);
}

TEST(GameRoad, ACorruptSaveIsKeptAsideAndTheGameStillReachesTheMainMenu) {
    SavedFiles saved;
    {
        engine::testing::TestWorld world;
        ASSERT_TRUE(Boot(world));
        PlayAsGuestAndSave(10);
        saved.Keep(world.DataPath());
    }
    // Only the data file is spoiled. The login file stays valid, so the game still tries to read
    // the guest's record.
    engine::Files::WriteAllAtomic(saved.folder / "Data.json", "this is not a save file");
    engine::testing::TestWorld world;
    saved.Restore(world.DataPath());
    ASSERT_TRUE(Boot(world));
    bool keptAside = false;
    // Only the start of the name is compared, so whatever follows it in the kept file's name does
    // not matter.
    for (auto& e : fs::directory_iterator(world.DataPath()))
        if (e.path().filename().string().find("Data.json.corrupt") == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
}

TEST(GameRoad, AMapSceneAndBackGoThroughTheLoadingScreenWithTheMapsNames) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(Boot(world));
    SceneLoader* loader = SceneLoader::Instance();
    // The map and the mode are chosen before the scene changes, because the loading screen takes
    // its picture and texts from them.
    GameModeManager::Instance()->ChooseMap(GameModeManager::Map::RACETRACK);
    GameModeManager::Instance()->ChooseMode(GameModeManager::GameMode::TESTDRIVE);
    loader->ChangeScene("Map_RaceTrack");
    ASSERT_TRUE(
        world.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Map_RaceTrack"; }, 20));
    EXPECT_EQ(SceneDeterminer::SceneType(), SceneType::Game);
    EXPECT_EQ(loader->backgroundImage->sprite(), loader->racetrackSprite);
    auto& language = *LanguageManager::Instance();
    // The label is in capitals, so the translated name is raised the same way before it is
    // searched for.
    EXPECT_NE(
        loader->mapNameText->text().find(engine::kits::TextCase::ToUpper(language.GetValue("racetrack"))),
        std::string::npos);
    // The map is already active while the loader may still be finishing. The next change waits
    // until it is done.
    ASSERT_TRUE(world.RunUntil([&] { return !loader->isChanging(); }, 20));

    // Back to the menu: the loading screen still shows the map just left.
    loader->ChangeScene("MainMenu");
    EXPECT_EQ(loader->backgroundImage->sprite(), loader->racetrackSprite);
    EXPECT_NE(
        loader->gameModeText->text().find(engine::kits::TextCase::ToUpper(language.GetValue("testDrive"))),
        std::string::npos);
    ASSERT_TRUE(world.RunUntil([] { return InMainMenu(); }, 20));
}

TEST(GameRoad, OpeningAMapSceneWithoutStartUpGoesBackToTheStartUpScene) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    world.LoadScene(GameScenes::MapCity);
    // Checked before a frame has run: loading the map alone does not initialise the game, and the
    // way to the menu has to do that.
    EXPECT_FALSE(Initializer::Initialized);
    EXPECT_TRUE(world.RunUntil([] { return InMainMenu(); }, 30));
}

TEST(GameRoad, OpeningTheSplashWithoutStartUpGoesBackToTheStartUpScene) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    world.LoadScene(GameScenes::SplashScreen);
    // Two frames are enough for the splash to hand over and for the start-up to initialise the
    // game.
    world.Step();
    world.Step();
    EXPECT_TRUE(Initializer::Initialized);
    EXPECT_TRUE(world.RunUntil([] { return InMainMenu(); }, 30));
}

TEST(GameRoad, TheMainMenusSpendingConfirmationTakesThePriceWhenThePlayerSaysYes) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(Boot(world));
    PlayAsGuestAndSave(500);
    // A new player's first menu greets first; the tutorial then points at the garage.
    ASSERT_TRUE(world.RunUntil(
        [] {
            // The manager and its marker can each be missing at first, so both are tested before
            // the marker is asked whether it is active.
            auto* tutorial = MainMenuTutorialManager::Instance();
            return tutorial && tutorial->garageButtonActivator &&
                   tutorial->garageButtonActivator->activeSelf();
        },
        10));
    bool paid = false;
    // The request only opens the question. The answer arrives through the callback once a button
    // is pressed, and paid stays false until then.
    CurrencyTransaction::Instance()->SendPurchaseRequest(Cost(120, Currency::Money),
                                                         [&](bool ok) { paid = ok; });
    world.Step();
    auto& yes =
        world.Find<engine::ui::Button>("Canvas/CurrencyTransaction/PurchaseRequestPopup/Panel/YesButton");
    EXPECT_TRUE(yes.Click());
    world.Step();
    EXPECT_TRUE(paid);
    // The price of 120 is taken from 500 and leaves 380.
    EXPECT_EQ(SaveSystem::PlayerData()->Cash(), 380);
    EXPECT_FALSE(CurrencyTransaction::Instance()->purchaseRequestPopup->activeSelf());
}
