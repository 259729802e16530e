// A multiplayer game on its map, against a real room server: the player connects and makes a room
// from the main menu, the map comes up, the local car that falls out of the world goes back to a
// multiplayer spawn point, and when the server goes away the game freezes behind one dialog whose
// button leads back to the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "Core/ServerRegion.h"
#include "Game/SpawnPointManager.h"
#include "Network/GameNetworkManager.h"
#include "SystemsAndManagers/Dialog.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/NetworkData.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/ui/Button.h"
#include "game/Game/MapGameFixture.h"
#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using engine::realtime::ClientState;
using engine::realtime::Realtime;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

bool AtAMultiplayerSpawnPoint(engine::Vector3 at) {
    for (const auto& p : SpawnPointManager::Instance()->multiplayerSpawnPoints)
        if (std::hypot(p->position().x - at.x, p->position().z - at.z) < 1) return true;
    return false;
}

std::vector<Dialog*> OpenDialogs() {
    std::vector<Dialog*> open;
    for (Dialog* d : engine::FindObjectsOfType<Dialog>(true))
        if (d->gameObject().activeInHierarchy()) open.push_back(d);
    return open;
}
}  // namespace

TEST(MultiplayerMap, TheLocalCarComesBackToARoomSpawnPointAndALostServerFreezesTheGameBehindOneDialog) {
    MapGame game;
    ASSERT_TRUE(game.booted);
    LocalRegions regions({"eu"}, [](rooms::RoomServer::Options& o) {
        o.appIds = {engine::Settings::GetString("realtimeAppId")};
    });
    LoopServing serving(regions);
    engine::Settings::Set(engine::realtime::kRegionsSetting, regions.Setting());
    game.data()->SetUsername("Ann");
    game.data()->NetworkData()->SetServerRegion(ServerRegion::Region::Europe);

    GameNetworkManager& network = *GameNetworkManager::Instance();
    std::optional<bool> connected, created;
    network.ReconnectToNetwork([&](bool ok) { connected = ok; });
    ASSERT_TRUE(game.world.RunUntil([&] { return connected.has_value(); }, 10));
    ASSERT_TRUE(*connected);
    network.CreateRoom("Ann's Room", Map::CITY, "", [&](bool ok, std::int32_t) { created = ok; });
    ASSERT_TRUE(game.world.RunUntil([&] { return created.has_value(); }, 5));
    ASSERT_TRUE(*created);
    ASSERT_TRUE(game.Play(GameMode::MULTIPLAYER, Map::CITY));
    ASSERT_TRUE(Realtime::InRoom());

    // As the multiplayer car spawn does: the player's car at a free room point is the local player.
    InGameManager& hub = game.hub();
    engine::Transform& start = *SpawnPointManager::Instance()->GetSpawnPointForMultiplayer();
    CarBehaviour* car = hub.SpawnCar(start.position(), start.rotation());
    ASSERT_NE(car, nullptr);
    network.localPlayerController = car->CarController();
    game.world.Step();

    car->transform().SetPosition({0, -150, 0});
    car->Rigidbody()->SetPosition({0, -150, 0});
    game.world.Step();
    EXPECT_TRUE(AtAMultiplayerSpawnPoint(car->transform().position()));
    EXPECT_GT(car->transform().position().y, -1);
    EXPECT_FALSE(car->Rigidbody()->isKinematic());

    // The server goes away.
    regions.servers.clear();
    ASSERT_TRUE(
        game.world.RunUntil([] { return Realtime::NetworkClientState() == ClientState::Disconnected; }, 5));
    game.world.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(hub.showedMultiplayerDisconnectedDialog);
    for (int i = 0; i < 10; ++i) game.world.Step();
    const auto dialogs = OpenDialogs();
    ASSERT_EQ(dialogs.size(), 1u) << "shown once however long the connection stays lost";
    Dialog& dialog = *dialogs.front();
    LanguageManager& language = *LanguageManager::Instance();
    EXPECT_EQ(dialog.Title->text(), language.GetValue("connectionError"));
    EXPECT_EQ(dialog.Body->text(), language.GetValue("networkConnectionLost"));
    EXPECT_EQ(dialog.Button1Text->text(), language.GetValue("menu"));

    ASSERT_TRUE(dialog.Button1->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(game.world.RunUntil(
        [] {
            return SceneDeterminer::SceneType() == SceneType::MainMenu &&
                   engine::SceneManager::GetActiveScene().buildIndex() == GameScenes::MainMenu;
        },
        30));
}
