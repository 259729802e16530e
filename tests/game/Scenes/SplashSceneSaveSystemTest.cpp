/*
 * Starts the game at its startup scene with a data file that can't be read and a login file that
 * can. It then runs the two loads in order, login first and data second, and checks that the bad
 * file is renamed rather than lost and that a fresh record takes its place. The save system has to
 * outlive scene changes, so it is compared by address at the end.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Scenes/GameScenes.h"
#include "game/SystemsAndManagers/SaveSystem/SaveWorld.h"

namespace {

using namespace save_testing;

TEST(SplashScene, TheGameStartsWithItsSaveSystemAndKeepsAnUnreadableSaveAside) {
    engine::testing::TestWorld world;
    const std::string broken = "a save from somewhere else";
    WriteFile(world.DataPath() / "Data.json", broken);
    // Only this file is enciphered as the save system expects, so the login load succeeds while
    // the data load meets plain text.
    WriteFile(world.DataPath() / "LoginInfo.json", SaveWorld::Enciphered(R"({"loginMethod":3,"authID":""})"));
    RegisterGameScenes();
    world.LoadScene(GameScenes::Startup);
    world.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "SplashScreen");

    SaveSystem* save = SaveSystem::Instance();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->gameObject().name(), "SaveSystem");
    EXPECT_EQ(&save->gameObject().scene(), &engine::SceneManager::DontDestroyOnLoadScene());
    ASSERT_NE(WebServerCommunication::Instance(), nullptr);
    EXPECT_EQ(&WebServerCommunication::Instance()->gameObject().scene(),
              &engine::SceneManager::DontDestroyOnLoadScene());

    // The splash's two loads.
    bool login = false, data = false;
    save->AsyncLoadLoginInfo([&] { login = true; });
    // A load needs both pool work and frames to reach its callback; 20 rounds bound the wait, so a
    // lost callback fails the test instead of hanging it.
    for (int i = 0; i < 20 && !login; ++i) {
        engine::TaskPool::WaitIdle();
        world.Step();
    }
    ASSERT_TRUE(save->logined);
    save->AsyncLoadDataFromLocal([&] { data = true; });
    for (int i = 0; i < 20 && !data; ++i) {
        engine::TaskPool::WaitIdle();
        world.Step();
    }
    ASSERT_TRUE(data);
    auto kept = FilesStartingWith(world.DataPath(), "Data.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    // The kept file must hold the same text as before, not a repaired version.
    EXPECT_EQ(ReadFile(world.DataPath() / kept[0]), broken);
    EXPECT_EQ(SaveSystem::PlayerData()->Gold(), 0);

    // Later scene changes keep the save system and save the fresh record beside the kept file.
    world.LoadScene(GameScenes::LoadingScene);
    world.LoadScene(GameScenes::LoadingScene);
    engine::TaskPool::WaitIdle();
    EXPECT_EQ(SaveSystem::Instance(), save);
    EXPECT_EQ(SaveWorld::Deciphered(world.DataPath() / "Data.json"),
              SaveSystem::SerializeData(*SaveSystem::PlayerData()));
    EXPECT_EQ(ReadFile(world.DataPath() / kept[0]), broken);
}

}  // namespace
