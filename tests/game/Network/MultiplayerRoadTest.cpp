// The multiplayer road of the running game: boot to the main menu, connect through the persistent
// managers of the splash, create a room, go to its map with the queue paused while another player
// arrives, and come back to the main menu, which ends the connection.
#include <gtest/gtest.h>

#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Network/GameNetworkManager.h"
#include "Network/NetworkEventListener.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/Engine.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/testing/TestWorld.h"
#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using engine::realtime::Realtime;

bool InScene(int buildIndex, SceneType type) {
    return SceneDeterminer::SceneType() == type &&
           engine::SceneManager::GetActiveScene().buildIndex() == buildIndex;
}

TEST(MultiplayerRoad, ARoomIsCreatedFromTheMenuPlayedOnItsMapAndLeftByReturningToTheMenu) {
    engine::testing::TestWorld world;
    LocalRegions regions({"eu", "asia", "us", "in", "ru", "jp"}, [](rooms::RoomServer::Options& o) {
        o.appIds = {engine::Settings::GetString("realtimeAppId")};  // the build's own application id
    });
    LoopServing serving(regions);
    engine::Settings::Set(engine::realtime::kRegionsSetting, regions.Setting());
    RegisterGameScenes();
    world.LoadScene(GameScenes::Startup);
    ASSERT_TRUE(world.RunUntil(
        [] {
            engine::TaskPool::WaitIdle();
            return InScene(GameScenes::MainMenu, SceneType::MainMenu);
        },
        30));
    GameNetworkManager* manager = GameNetworkManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(NetworkEventListener::Instance(), nullptr);
    EXPECT_EQ(&manager->gameObject().scene(), &engine::SceneManager::DontDestroyOnLoadScene());
    SaveSystem::PlayerData()->SetUsername("Ann");
    SaveSystem::PlayerData()->NetworkData()->SetServerRegion(ServerRegion::Region::Russia);

    std::optional<bool> connected;
    manager->ReconnectToNetwork([&](bool ok) { connected = ok; });
    ASSERT_TRUE(world.RunUntil([&] { return connected.has_value(); }, 10));
    ASSERT_TRUE(*connected);
    EXPECT_EQ(Realtime::CloudRegion(), "ru");
    std::optional<bool> created;
    manager->CreateRoom("Ann's Room", GameModeManager::Map::CITY, "",
                        [&](bool ok, std::int32_t) { created = ok; });
    ASSERT_TRUE(world.RunUntil([&] { return created.has_value(); }, 5));
    ASSERT_TRUE(*created);

    // As the lobby screen does: pause the queue and load the room's map.
    Realtime::SetMessageQueueRunning(false);
    SceneLoader::Instance()->ChangeScene("Map_City");
    TestClient& bob = serving.AddClient("Bob");
    bob.client.SetAppId(engine::Settings::GetString("realtimeAppId"));
    bob.client.ConnectToRegion("ru");
    ASSERT_TRUE(world.RunUntil([&] { return bob.client.isConnectedAndReady(); }, 5));
    bob.client.JoinRoom("Ann's Room");
    ASSERT_TRUE(world.RunUntil([&] { return InScene(GameScenes::MapCity, SceneType::Game); }, 30));
    EXPECT_TRUE(Realtime::IsMessageQueueRunning());
    ASSERT_TRUE(world.RunUntil([] { return Realtime::CurrentRoom()->playerCount() == 2; }, 2));
    EXPECT_TRUE(bob.client.inRoom());

    world.RunFor(1.0f);  // the loader's screen closes
    SceneLoader::Instance()->ChangeScene(GameScenes::MainMenu);
    ASSERT_TRUE(world.RunUntil([] { return InScene(GameScenes::MainMenu, SceneType::MainMenu); }, 30));
    ASSERT_TRUE(world.RunUntil([] { return !Realtime::IsConnected(); }, 5));
    EXPECT_TRUE(world.RunUntil([&] { return bob.client.currentRoom()->playerCount() == 1; }, 2));
    EXPECT_TRUE(bob.client.localPlayer()->isMasterClient());
}

}  // namespace
