#pragma once
// The game's connection to the realtime room service: one RoomClient served once per frame (after
// LateUpdate, on the main thread), networked objects made from templates by resource path, their
// streams sent at the serialization rate, and the calls and streams received handed to their views.
// Realtime is the static face the game uses; it reaches the service of the running engine.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/realtime/NetworkView.h"
#include "engine/realtime/RoomClient.h"
#include "engine/realtime/ServiceCallbacks.h"

namespace engine {
class Runtime;
}

namespace engine::realtime {

// The setting with each region's server ({"eu": "127.0.0.1:5055", ...}) and the one with the
// seconds a connect or phase may last.
inline constexpr const char* kRegionsSetting = "realtimeRegions";
inline constexpr const char* kTimeoutSetting = "realtimeTimeoutSeconds";

class RealtimeService : private ServiceCallbacks, private ObjectEvents {
public:
    RealtimeService();
    ~RealtimeService() override;
    RealtimeService(const RealtimeService&) = delete;
    RealtimeService& operator=(const RealtimeService&) = delete;

    RoomClient& client() { return client_; }

    // Reads the region list and the time-out from the settings; done before every connect.
    void ApplySettings();

    // Makes the template at `path` in the active scene as this client's networked object and has
    // the room's other members make it too (also those who join later). The template's root needs
    // a NetworkView. None (and an error line) outside a room or for an unknown template.
    GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                            std::uint8_t group = 0);
    // Which resource paths other members may have made here (every template when unset).
    void SetInstantiationFilter(std::function<bool(const std::string& path)> filter);

    // The live view of an id; none when it is unknown or its object is gone.
    NetworkView* FindView(std::uint32_t viewId) const;
    std::vector<NetworkView*> Views() const;

    // Stream sends per second (10 unless set).
    int serializationRate() const { return serializationRate_; }
    void SetSerializationRate(int perSecond) { serializationRate_ = perSecond > 0 ? perSecond : 10; }

    // The frame's work: serve the client, then send the owned views' streams when due.
    void Tick();

private:
    void SendStreams();
    void DestroyViews(const std::function<bool(const NetworkView&)>& which);
    GameObject* Build(const std::string& path, const Vector3& position, const Quaternion& rotation,
                      std::uint32_t viewId, std::int32_t owner, bool mine);
    std::uint32_t FreeViewId(std::int32_t actor) const;

    void OnPlayerLeftRoom(const PlayerPtr& player) override;
    void OnLeftRoom() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnInstantiate(const InstantiateEvent& event) override;
    void OnRpc(const RpcEvent& event) override;
    void OnStream(const StreamEvent& event) override;

    RoomClient client_;
    std::map<std::uint32_t, Ref<NetworkView>> views_;
    std::function<bool(const std::string&)> filter_;
    int serializationRate_ = 10;
    double nextSend_ = 0;
};

// The spelling the game uses.
struct AuthenticationValues {
    std::string userId;
};

class Realtime {
public:
    // The running engine's service (made on first use).
    static RealtimeService& Service();
    static RoomClient& Client() { return Service().client(); }
    // Ends the service (disconnecting at once); the next use makes a fresh one.
    static void Reset();
    // Puts the service's holder in a runtime; the runtime ends the service at its teardown.
    static void AddTo(Runtime& runtime);
    // The frame's network work (received messages, sent streams), once the service is made.
    static void Tick();

    static ClientState NetworkClientState() { return Client().state(); }
    static bool IsConnected() { return Client().isConnected(); }
    static bool IsConnectedAndReady() { return Client().isConnectedAndReady(); }
    static bool InLobby() { return Client().inLobby(); }
    static bool InRoom() { return Client().inRoom(); }

    static void SetAppId(std::string appId) { Client().SetAppId(std::move(appId)); }
    static void SetGameVersion(std::string version) { Client().SetGameVersion(std::move(version)); }
    static const std::string& GameVersion() { return Client().gameVersion(); }
    static void SetNickName(std::string nickName) { Client().SetNickName(std::move(nickName)); }
    static const std::string& NickName() { return Client().nickName(); }
    static void SetAuthValues(const AuthenticationValues& values) { Client().SetUserId(values.userId); }

    static bool ConnectToRegion(const std::string& token);
    static bool ConnectToBestCloudServer();
    static void Disconnect() { Client().Disconnect(); }
    // The region of the connection, and the best one the last search found ("" before any).
    static const std::string& CloudRegion() { return Client().region(); }
    static const std::string& BestRegion() { return Client().bestRegion(); }

    static bool JoinLobby() { return Client().JoinLobby(); }
    static bool CreateRoom(const std::string& name, const RoomOptions& options) {
        return Client().CreateRoom(name, options);
    }
    static bool JoinRoom(const std::string& name, const std::string& password = {}) {
        return Client().JoinRoom(name, password);
    }
    static bool LeaveRoom() { return Client().LeaveRoom(); }
    static const Room* CurrentRoom() { return Client().currentRoom(); }
    static PlayerPtr LocalPlayer() { return Client().localPlayer(); }
    static bool IsMasterClient() { return LocalPlayer()->isMasterClient(); }
    static PlayerPtr MasterClient();
    // The room's members by actor number; empty outside a room.
    static std::vector<PlayerPtr> PlayerList();
    static bool SetLocalPlayerProperties(const Properties& changes) {
        return Client().SetLocalPlayerProperties(changes);
    }
    static bool ClearLocalPlayerProperties() { return Client().ClearLocalPlayerProperties(); }

    static GameObject* Instantiate(const std::string& path, const Vector3& position,
                                   const Quaternion& rotation, std::uint8_t group = 0) {
        return Service().Instantiate(path, position, rotation, group);
    }

    static bool IsMessageQueueRunning() { return Client().isMessageQueueRunning(); }
    static void SetMessageQueueRunning(bool running) { Client().SetMessageQueueRunning(running); }
    static int SerializationRate() { return Service().serializationRate(); }
    static void SetSerializationRate(int perSecond) { Service().SetSerializationRate(perSecond); }
    // The server's clock, in seconds.
    static double Time() { return Client().serverTime(); }

    static void AddCallbackTarget(ServiceCallbacks* target) { Client().AddCallbackTarget(target); }
    static void RemoveCallbackTarget(ServiceCallbacks* target);
};

}  // namespace engine::realtime
