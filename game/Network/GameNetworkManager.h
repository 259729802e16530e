#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Car/VehicleController.h"
#include "Network/NetworkRoom.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "Utilities/NetworkBehaviourSingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

// The spine of multiplayer: connects to the saved or the best region and its lobby, keeps the
// lobby's room list, creates and joins rooms, and ends the connection in the main menu.
class GameNetworkManager : public NetworkBehaviourSingletonComponent<GameNetworkManager> {
public:
    static constexpr const char* GameVersion = "2.0";
    // The room properties of the game's rooms, both shown in the lobby.
    static constexpr const char* GameMapKey = "GameMap";
    static constexpr const char* RoomPasswordKey = "RoomPassword";
    static constexpr int MaxPlayers = 12;

    using ConnectCallback = std::function<void(bool connected)>;
    using SearchCallback = std::function<void(bool searched, bool successful)>;
    // The success flag and the service's return code (-1 without one).
    using RoomCallback = std::function<void(bool success, std::int32_t code)>;

    // The lobby's rooms by roomName, in the order they were first listed.
    std::vector<NetworkRoom> activeRooms;
    // The local car's controller while in a room.
    engine::Ref<VehicleController> localPlayerController;

    // Stops every routine of the manager, forgets the rooms and reconnects to the saved region.
    void ReconnectToNetwork(ConnectCallback callback);
    // Searches the best region when the saved one is no region of the game; see the definition.
    bool FindBestRegion(SearchCallback callback);
    // Creates a room of the game; a password is checked by the server when others join.
    void CreateRoom(const std::string& roomName, GameModeManager::Map map, const std::string& password,
                    RoomCallback callback);
    // Joins a room of the lobby with the password the player typed (empty for an open room).
    void ConnectToRoom(const std::string& roomName, RoomCallback callback, const std::string& password = {});
    // The message key a refused join shows: "wrongPassword" for a wrong password.
    static const char* JoinRefusalMessageKey(std::int32_t code);
    // The room of the lobby's list by name; none when it is not listed.
    const NetworkRoom* FindActiveRoom(const std::string& roomName) const;

    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void OnRoomListUpdate(const std::vector<engine::realtime::RoomInfo>& rooms) override;
    // The master client announces who joins and who leaves.
    void OnPlayerEnteredRoom(const engine::realtime::PlayerPtr& player) override;
    void OnPlayerLeftRoom(const engine::realtime::PlayerPtr& player) override;

    // Makes the local player's selected car in the room at a free multiplayer spawn point.
    engine::Routine SpawnPlayerIE();
    // Waits (up to 60 s) for the local car and the player's data, then sends the notice.
    engine::Routine SendPlayerJoinOrLeaveMessageIE(engine::realtime::PlayerPtr player, bool joined);
    // The objects of the map scene the spawn looks for: the driving controls' canvas and the spawn
    // points.
    static constexpr const char* VehicleControllerCanvasPath = "DriveControlsCanvas";
    static constexpr const char* SpawnPointsPath = "SpawnPointManager";

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ReconnectNetworkIE(bool bestRegionMode, ConnectCallback callback);
    bool sceneLoadedRegistered_ = false;
    std::function<void()> joinLobbyListener_;
};
