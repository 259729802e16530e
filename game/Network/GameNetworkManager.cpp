#include "Network/GameNetworkManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "Core/SceneDeterminer.h"
#include "Core/ServerRegion.h"
#include "Network/NetworkEventListener.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/realtime/RealtimeSettings.h"

namespace rt = engine::realtime;
using rt::ClientState;
using rt::Realtime;

namespace {
ServerRegion::Region SavedRegion() {
    auto data = SaveSystem::PlayerData();
    return data ? data->NetworkData()->ServerRegion() : ServerRegion::DefaultRegion;
}

// Between two states: the reconnect waits these out before it starts.
bool InTransition(ClientState s) {
    return s == ClientState::Joining || s == ClientState::Leaving || s == ClientState::Disconnecting ||
           s == ClientState::ConnectingToRegionLookup || s == ClientState::ConnectingToLobbyServer;
}

// The states in which a connection that has not reached the lobby has failed.
bool Failed(ClientState s) {
    return s == ClientState::PeerCreated || s == ClientState::Leaving || s == ClientState::Disconnected ||
           s == ClientState::Disconnecting;
}

// The map a lobby entry names; none when it names none of the three.
std::optional<GameModeManager::Map> MapOf(const rt::Properties& properties) {
    auto it = properties.find(GameNetworkManager::GameMapKey);
    if (it == properties.end()) return std::nullopt;
    auto text = protocol::rooms::TextOf(it->second);
    if (!text) return std::nullopt;
    try {
        const auto map = Extensions::ParseEnum<GameModeManager::Map>(*text);
        if (EnumName(map)) return map;
    } catch (const std::invalid_argument&) {
    }
    return std::nullopt;
}
}  // namespace

void GameNetworkManager::Start() {
    Realtime::SetGameVersion(GameVersion);
    if (!sceneLoadedRegistered_) {
        engine::SceneManager::sceneLoaded.Add(
            this, [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
        sceneLoadedRegistered_ = true;
    }
}

void GameNetworkManager::OnDestroy() {
    // The handler goes with the manager (the game's one manager lives for the whole run).
    if (sceneLoadedRegistered_) engine::SceneManager::sceneLoaded.Remove(this);
}

void GameNetworkManager::ReconnectToNetwork(ConnectCallback callback) {
    localPlayerController = nullptr;
    activeRooms.clear();
    StopAllRoutines();
    StartRoutine(ReconnectNetworkIE(false, std::move(callback)));
}

bool GameNetworkManager::FindBestRegion(SearchCallback callback) {
    const ServerRegion::Region saved = SavedRegion();
    const auto name = EnumName(saved);
    const std::string text = name ? std::string(*name) : std::to_string(static_cast<int>(saved));
    // Every region the game names, None included, goes straight to the lobby screen.
    if (text.size() >= 3) {
        if (callback) callback(false, true);
        return false;
    }
    StartRoutine(ReconnectNetworkIE(true, [callback](bool connected) {
        if (callback) callback(true, connected);
    }));
    return true;
}

engine::Routine GameNetworkManager::ReconnectNetworkIE(bool bestRegionMode, ConnectCallback callback) {
    if (NetworkEventListener* hub = NetworkEventListener::Instance()) {
        hub->ResetAllEvents();
        if (!joinLobbyListener_) joinLobbyListener_ = [] { Realtime::JoinLobby(); };
        if (hub->onConnectedToMasterEvent) hub->onConnectedToMasterEvent->AddListener(joinLobbyListener_);
    }
    while (InTransition(Realtime::NetworkClientState())) co_await engine::NextFrame{};
    if (Realtime::IsConnected()) Realtime::Disconnect();
    while (Realtime::NetworkClientState() != ClientState::PeerCreated &&
           Realtime::NetworkClientState() != ClientState::Disconnected)
        co_await engine::NextFrame{};

    auto data = SaveSystem::PlayerData();
    const std::string nickName = data ? data->Username() : "";
    Realtime::SetNickName(nickName);
    Realtime::SetAuthValues({nickName});
    auto* settings = rt::RealtimeSettings::Instance();
    Realtime::SetAppId(settings && settings->appSettings ? settings->appSettings->appIdRealtime : "");

    if (bestRegionMode)
        Realtime::ConnectToBestCloudServer();
    else
        Realtime::ConnectToRegion(ServerRegion::GetRegionToken(SavedRegion()));
    activeRooms.clear();

    bool outcome = false;
    for (;;) {
        if (Realtime::NetworkClientState() == ClientState::JoinedLobby) {
            outcome = true;
            break;
        }
        co_await engine::NextFrame{};
        if (Failed(Realtime::NetworkClientState())) break;
    }
    if (outcome && bestRegionMode) {
        const std::string token = Realtime::BestRegion();
        const ServerRegion::Region best = ServerRegion::GetRegionByToken(token);
        if (token.empty() || best == ServerRegion::Region::None)
            outcome = false;
        else if (data)
            data->NetworkData()->SetServerRegion(best);
    }
    if (callback) callback(outcome);
}

void GameNetworkManager::CreateRoom(const std::string& roomName, GameModeManager::Map map,
                                    const std::string& password, RoomCallback callback) {
    if (!Realtime::IsConnected()) {
        if (callback) callback(false, -1);
        return;
    }
    rt::RoomOptions options;
    options.maxPlayers = MaxPlayers;
    options.customRoomProperties = {{GameMapKey, std::string(EnumName(map).value_or("CITY"))},
                                    {RoomPasswordKey, password.empty() ? "" : NetworkRoom::PasswordMarker}};
    options.customRoomPropertiesForLobby = {GameMapKey, RoomPasswordKey};
    options.password = password;

    NetworkEventListener* hub = NetworkEventListener::Instance();
    if (hub && hub->onCreatedRoomEvent) {
        hub->ResetAllEvents();
        hub->onCreatedRoomEvent->AddListener([callback] {
            if (callback) callback(true, -1);
            if (NetworkEventListener* current = NetworkEventListener::Instance()) current->ResetAllEvents();
        });
        hub->onCreateRoomFailedEvent->AddListener([callback](std::int16_t code, const std::string& message) {
            engine::Log::Info(message);
            if (callback) callback(false, code);
        });
    }
    Realtime::CreateRoom(roomName, options);
}

void GameNetworkManager::ConnectToRoom(const std::string& roomName, RoomCallback callback,
                                       const std::string& password) {
    if (Realtime::NetworkClientState() != ClientState::JoinedLobby) {
        if (callback) callback(false, -1);
        return;
    }
    NetworkEventListener* hub = NetworkEventListener::Instance();
    if (hub && hub->onJoinedRoomEvent) {
        hub->ResetAllEvents();
        hub->onJoinedRoomEvent->AddListener([callback] {
            if (callback) callback(true, -1);
        });
        hub->onJoinRoomFailedEvent->AddListener([callback](std::int16_t code, const std::string& message) {
            engine::Log::Info(message);
            if (callback) callback(false, code);
        });
    }
    Realtime::JoinRoom(roomName, password);
}

const char* GameNetworkManager::JoinRefusalMessageKey(std::int32_t code) {
    return code == protocol::rooms::Code(rt::ErrorCode::WrongPassword) ? "wrongPassword" : "canNotJoinToRoom";
}

const NetworkRoom* GameNetworkManager::FindActiveRoom(const std::string& roomName) const {
    for (const auto& room : activeRooms)
        if (room.roomName == roomName) return &room;
    return nullptr;
}

void GameNetworkManager::OnRoomListUpdate(const std::vector<rt::RoomInfo>& rooms) {
    for (const auto& entry : rooms) {
        const auto& properties = entry.customProperties;
        const auto password = properties.find(RoomPasswordKey);
        const auto passwordText =
            password == properties.end() ? std::nullopt : protocol::rooms::TextOf(password->second);
        const auto map = MapOf(properties);
        const bool listable =
            entry.isOpen && entry.isVisible && !entry.removedFromList && passwordText && map;
        auto cached = std::find_if(activeRooms.begin(), activeRooms.end(),
                                   [&](const NetworkRoom& r) { return r.roomName == entry.name; });
        if (!listable) {
            if (cached != activeRooms.end()) activeRooms.erase(cached);
            continue;
        }
        if (cached == activeRooms.end()) cached = activeRooms.insert(activeRooms.end(), NetworkRoom{});
        cached->roomName = entry.name;
        cached->curPlayers = entry.playerCount;
        cached->maxPlayers = entry.maxPlayers;
        cached->roomPassword = *passwordText;
        cached->gameMap = *map;
    }
}

void GameNetworkManager::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) {
    const SceneType type = SceneDeterminer::SceneType();
    if (Realtime::IsConnectedAndReady() && type == SceneType::Game) {
        Realtime::SetMessageQueueRunning(true);
        DialogSystem::HideLoading();
    } else if (Realtime::IsConnected() && type == SceneType::MainMenu) {
        localPlayerController = nullptr;
        if (Realtime::NetworkClientState() != ClientState::Disconnecting)
            Realtime::ClearLocalPlayerProperties();
        Realtime::Disconnect();
    }
}
