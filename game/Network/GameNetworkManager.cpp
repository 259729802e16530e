/*
 * Takes the player from the lobby into a shared room: it connects to a region, keeps the list of
 * rooms, creates or joins one, and spawns the local car once the game scene is loaded. Answers
 * come as NetworkEventListener events or by polling the client state in routines that run over
 * many frames. The room list fills activeRooms, which a reconnect empties; the spawn sets
 * localPlayerController, which the return to the main menu clears. Creating a room needs a
 * connection and joining one needs the lobby, otherwise the callback gets false and -1 at once.
 */
#include "Network/GameNetworkManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "Car/CarBehaviour.h"
#include "Car/CarDatabase.h"
#include "Car/CarInteriorManager.h"
#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Core/ServerRegion.h"
#include "Game/SpawnPointManager.h"
#include "Game/TrafficManager.h"
#include "Game/VehicleCamera.h"
#include "Network/NetworkEventListener.h"
#include "Network/PlayerNetwork.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/Game/MultiplayerInterface.h"
#include "UI/Windows/MultiplayerModeScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/realtime/RealtimeSettings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/vehicle/VehicleSceneManager.h"

namespace rt = engine::realtime;
using rt::ClientState;
using rt::Realtime;

namespace {
// Without player data the default region stands in.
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
    // PeerCreated and Disconnected are also the resting states the reconnect waits for before it
    // connects, so this test has a meaning only after a connect call.
    return s == ClientState::PeerCreated || s == ClientState::Leaving || s == ClientState::Disconnected ||
           s == ClientState::Disconnecting;
}

// The map a lobby entry names; none when it names none of the three.
std::optional<GameModeManager::Map> MapOf(const rt::Properties& properties) {
    auto it = properties.find(GameNetworkManager::GameMapKey);
    if (it == properties.end()) return std::nullopt;
    auto text = protocol::rooms::TextOf(it->second);
    if (!text) return std::nullopt;
    // Text that ParseEnum rejects gives no map, and the name check also drops a value that parsed
    // but is no enumerator, so OnRoomListUpdate stores only named maps.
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
    // Other players may make only catalogue cars here.
    Realtime::Service().SetInstantiationFilter([](const std::string& path) {
        // While there is no catalogue, every path is refused.
        CarDatabase* cars = CarDatabase::Instance();
        return cars && cars->IsCarPath(path);
    });
    // The flag keeps a second Start from adding the handler twice and tells OnDestroy whether
    // there is one to remove.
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
    // Has to come before the new routine starts, or it would stop that one too. It also ends an
    // older reconnect, which would otherwise act on the same connection.
    StopAllRoutines();
    StartRoutine(ReconnectNetworkIE(false, std::move(callback)));
}

// Returns true when a search was started. The callback's first argument says the same and its
// second whether the lobby can be used: (false, true) comes at once when no search is needed,
// (true, connected) after the search.
bool GameNetworkManager::FindBestRegion(SearchCallback callback) {
    const ServerRegion::Region saved = SavedRegion();
    const auto name = EnumName(saved);
    // A value without a name becomes its digits, so 42 gives two characters, which is short enough
    // to start the search.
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

// Goes through three phases, looking at the client state once a frame: it lets a running
// transition finish, closes the old connection, then connects and waits for the lobby or a
// failure. The callback is called once at the end. In best-region mode the region found is also
// stored in the player data.
engine::Routine GameNetworkManager::ReconnectNetworkIE(bool bestRegionMode, ConnectCallback callback) {
    if (NetworkEventListener* hub = NetworkEventListener::Instance()) {
        // Clears the listeners first, so the lobby listener is added to an empty set and does not
        // pile up over several reconnects. Reaching the master server then triggers JoinLobby,
        // which leads to the state the last loop waits for.
        hub->ResetAllEvents();
        if (!joinLobbyListener_) joinLobbyListener_ = [] { Realtime::JoinLobby(); };
        if (hub->onConnectedToMasterEvent) hub->onConnectedToMasterEvent->AddListener(joinLobbyListener_);
    }
    while (InTransition(Realtime::NetworkClientState())) co_await engine::NextFrame{};
    if (Realtime::IsConnected()) Realtime::Disconnect();
    // Connecting starts only from a resting state, since a disconnect may take several frames to
    // finish.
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
    // Emptied after the waits, because the old connection could still have delivered rooms in the
    // meantime.
    activeRooms.clear();

    bool outcome = false;
    for (;;) {
        if (Realtime::NetworkClientState() == ClientState::JoinedLobby) {
            outcome = true;
            break;
        }
        // The frame passes before the failure test on purpose: right after the connect call the
        // state may still be PeerCreated or Disconnected, which Failed would take for a failure.
        co_await engine::NextFrame{};
        if (Failed(Realtime::NetworkClientState())) break;
    }
    // Reaching the lobby is not enough in this mode: a region token that is empty or unknown to
    // the game turns the outcome into a failure, and the saved region stays as it was.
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

// The callback gets (true, -1) on success and (false, code) when the service refuses; -1 means
// that there is no code from the service.
void GameNetworkManager::CreateRoom(const std::string& roomName, GameModeManager::Map map,
                                    const std::string& password, RoomCallback callback) {
    if (!Realtime::IsConnected()) {
        if (callback) callback(false, -1);
        return;
    }
    rt::RoomOptions options;
    options.maxPlayers = MaxPlayers;
    // The lobby entry carries only a marker that tells whether a password is set; the password
    // itself travels in the options. A map without a name is entered as "CITY".
    options.customRoomProperties = {{GameMapKey, std::string(EnumName(map).value_or("CITY"))},
                                    {RoomPasswordKey, password.empty() ? "" : NetworkRoom::PasswordMarker}};
    // Both keys must reach the lobby, because OnRoomListUpdate drops an entry that lacks either of
    // them.
    options.customRoomPropertiesForLobby = {GameMapKey, RoomPasswordKey};
    options.password = password;

    NetworkEventListener* hub = NetworkEventListener::Instance();
    if (hub && hub->onCreatedRoomEvent) {
        // Removes what an earlier attempt left behind, so that its callback does not answer for
        // this one.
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
    // Sent after the listeners are in place, so the answer finds them.
    Realtime::CreateRoom(roomName, options);
}

void GameNetworkManager::ConnectToRoom(const std::string& roomName, RoomCallback callback,
                                       const std::string& password) {
    // Stricter than CreateRoom: a connection alone does not do, the client must be in the lobby at
    // this moment.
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

// Every code other than WrongPassword, the local -1 included, gets the general message.
const char* GameNetworkManager::JoinRefusalMessageKey(std::int32_t code) {
    return code == protocol::rooms::Code(rt::ErrorCode::WrongPassword) ? "wrongPassword" : "canNotJoinToRoom";
}

// Gives null for an unknown name. The pointer leads into activeRooms, so it must not be kept over
// the next list update or reconnect.
const NetworkRoom* GameNetworkManager::FindActiveRoom(const std::string& roomName) const {
    for (const auto& room : activeRooms)
        if (room.roomName == roomName) return &room;
    return nullptr;
}

// Takes the entries as changes and not as the full list: a room that is not mentioned stays, a
// listable one is added or updated in place, and one that is closed, hidden, removed or without a
// valid map or password entry is erased.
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
        // insert returns the position of the new element, so new and known rooms are filled by the
        // same lines below.
        if (cached == activeRooms.end()) cached = activeRooms.insert(activeRooms.end(), NetworkRoom{});
        cached->roomName = entry.name;
        cached->curPlayers = entry.playerCount;
        cached->maxPlayers = entry.maxPlayers;
        // Both optionals hold a value here, since listable required them.
        cached->roomPassword = *passwordText;
        cached->gameMap = *map;
    }
    // The lobby screen, when it is open in the menu, shows the new list.
    if (SceneDeterminer::SceneType() != SceneType::MainMenu || InGameManager::Instance()) return;
    auto* screens = ScreenManager::Instance();
    if (!screens) return;
    for (const auto& window : screens->screens)
        if (auto* lobby = dynamic_cast<MultiplayerModeScreen*>(window.get()); lobby && lobby->isOpen) {
            // Hands over the merged list, not just the entries that came with this update.
            lobby->JoinRoomOnReceivedRoomList(activeRooms);
            return;
        }
}

void GameNetworkManager::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode mode) {
    // A scene loaded beside the current one (the main menu's garages) changes no game.
    if (mode == engine::LoadSceneMode::Additive) return;
    const SceneType type = SceneDeterminer::SceneType();
    if (Realtime::IsConnectedAndReady() && type == SceneType::Game) {
        // The new scene is loaded, so incoming messages can find its objects; the queue runs again
        // before the spawn begins.
        Realtime::SetMessageQueueRunning(true);
        DialogSystem::HideLoading();
        StartRoutine(SpawnPlayerIE());
    } else if (Realtime::IsConnected() && type == SceneType::MainMenu) {
        localPlayerController = nullptr;
        // Clearing the properties needs the connection, so it comes before Disconnect and is left
        // out when a disconnect is already under way.
        if (Realtime::NetworkClientState() != ClientState::Disconnecting)
            Realtime::ClearLocalPlayerProperties();
        Realtime::Disconnect();
    }
}

namespace {
// Its text carries the step number, as in "GameNetworkManager.SpawnPlayerIE 3 : no car catalogue".
// The numbers are labels and not a strict order: the first and the last step both use 0.
struct SpawnStepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs one guarded step of the spawn; a failure names the step.
template <typename F>
void Guarded(int step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        throw SpawnStepFailed("GameNetworkManager.SpawnPlayerIE " + std::to_string(step) + " : " + e.what());
    }
}

// The spawn's way out when the room was left: the main menu.
void BackToMainMenu() {
    if (SceneLoader* loader = SceneLoader::Instance())
        loader->ChangeScene("MainMenu");
    else
        engine::SceneManager::LoadScene(2);
}
}  // namespace

// Spawns the local car over several frames: it hides the driving controls, finds the spawn points,
// waits for a free one, creates the car and then ties the vehicle system, the settings and the
// camera to it. Each group of steps relies on what the one before has set, so their order matters.
engine::Routine GameNetworkManager::SpawnPlayerIE() {
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->CloseTrafficSystem();
    co_await engine::EndOfFrame{};
    engine::Ref<engine::ui::Canvas> canvas;
    bool canvasHidden = false;
    // A step that fails after the driving controls were hidden shows them again and tells the
    // player the game could not be joined.
    auto fail = [&](const std::exception& e) {
        engine::Log::Error(e.what());
        if (canvasHidden && canvas) canvas->SetEnabled(true);
        if (canvasHidden) {
            LanguageManager* language = LanguageManager::Instance();
            // Without a language manager the dialog shows the keys themselves.
            auto text = [language](const char* key) { return language ? language->GetValue(key) : key; };
            DialogSystem::ShowDialog(true, text("connectionError"), text("networkConnectionLost"),
                                     text("menu"), [] { BackToMainMenu(); });
        }
    };
    try {
        Guarded(0, [&] {
            canvas = Extensions::FindComponentInScene<engine::ui::Canvas>(VehicleControllerCanvasPath);
            // A scene without this canvas is no failure; canvasHidden then stays false and the
            // spawn goes on.
            if (canvas) {
                canvas->SetEnabled(false);
                canvasHidden = true;
            }
            // Searches by path first and by type after that. SetInstance makes the result visible
            // to the check after this step and to the loop that asks for a point.
            if (!SpawnPointManager::Instance()) {
                auto* points = Extensions::FindComponentInScene<SpawnPointManager>(SpawnPointsPath);
                if (!points) points = engine::FindObjectOfType<SpawnPointManager>();
                if (points) SpawnPointManager::SetInstance(points);
            }
        });
    } catch (const std::exception& e) {
        fail(e);
        co_return;
    }
    if (!SpawnPointManager::Instance()) {
        engine::Log::Error("GameNetworkManager.SpawnPlayerIE: the map has no spawn points");
        co_return;
    }
    co_await engine::WaitForSeconds{1.5f};
    engine::Transform* point = nullptr;
    for (;;) {
        // Looked up anew in each round, because the manager may change between frames.
        if (SpawnPointManager* points = SpawnPointManager::Instance())
            point = points->GetSpawnPointForMultiplayer();
        if (point) break;
        co_await engine::NextFrame{};
    }
    auto data = SaveSystem::PlayerData();
    auto selected = data ? SaveSystemExtensions::GetSelectedCar(data->Cars()) : nullptr;
    // The room may have been left during the waits. The test stands after the last of them, and
    // the steps below run without giving up the frame.
    if (!Realtime::InRoom()) {
        BackToMainMenu();
        co_return;
    }
    try {
        Guarded(3, [&] {
            CarDatabase* cars = CarDatabase::Instance();
            if (!cars) throw std::runtime_error("no car catalogue");
            const std::string id = selected ? selected->Id().value_or("") : "";
            const int index = cars->GetIndexById(id);
            // An id the catalogue does not know stops the spawn before the index is used on the
            // car list.
            if (index < 0) throw std::runtime_error("the catalogue has no car " + id);
            const std::string path = cars->cars[static_cast<std::size_t>(index)].ResourcesURL();
            // The path has to come from the catalogue, because the filter set in Start accepts
            // only paths that IsCarPath knows.
            engine::GameObject* car = Realtime::Instantiate(path, point->position(), point->rotation(), 0);
            if (!car) throw std::runtime_error("the service made no car " + path);
            auto* behaviour = car->GetComponent<CarBehaviour>();
            if (!behaviour) throw std::runtime_error(car->name() + " has no CarBehaviour");
            // The steps below read these two references: the vehicle system takes the controller,
            // and the camera finds its target through localVehicleBehaviour.
            localPlayerController = behaviour->CarController();
            if (InGameManager* hub = InGameManager::Instance()) hub->localVehicleBehaviour = behaviour;
        });
        Guarded(4, [&] {
            if (auto* vehicles = engine::VehicleSceneManager::Instance())
                vehicles->SetActivePlayerVehicle(localPlayerController.get());
        });
        Guarded(5, [&] {
            if (auto* settings = SettingsApplier::Instance()) settings->OnLocalVehicleSpawned();
        });
        Guarded(0, [&] {
            engine::Camera* main = engine::Camera::main();
            VehicleCamera* rig = nullptr;
            // Climbs from the main camera through its parents and stops at the first object with a
            // VehicleCamera. If there is no camera, rig or hub, the step changes nothing and the
            // spawn still succeeds.
            for (engine::Transform* t = main ? &main->transform() : nullptr; t && !rig; t = t->parent())
                rig = t->gameObject().GetComponent<VehicleCamera>();
            InGameManager* hub = InGameManager::Instance();
            if (rig && hub && hub->localVehicleBehaviour) {
                rig->SetTarget(hub->localVehicleBehaviour->CarController());
                rig->interiorManager =
                    hub->localVehicleBehaviour->gameObject().GetComponentInChildren<CarInteriorManager>(true);
            }
        });
    } catch (const std::exception& e) {
        fail(e);
        co_return;
    }
    // Reached only when all the steps have passed, so the controls come back once there is a car
    // to drive.
    if (canvas) canvas->SetEnabled(true);
}

// Only the master announces; otherwise every client in the room would send the same notice.
void GameNetworkManager::OnPlayerEnteredRoom(const rt::PlayerPtr& player) {
    if (Realtime::InRoom() && Realtime::IsMasterClient())
        StartRoutine(SendPlayerJoinOrLeaveMessageIE(player, true));
}

void GameNetworkManager::OnPlayerLeftRoom(const rt::PlayerPtr& player) {
    // The room has handed the master's part on before a departing master is reported, so the new
    // master announces it.
    if (Realtime::InRoom() && Realtime::IsMasterClient() && player && !player->isLocal())
        StartRoutine(SendPlayerJoinOrLeaveMessageIE(player, false));
}

// Waits until the local player can send and the other player's data is there, then sends the
// notice as a chat message; if either wait runs out, nothing is sent. The player is taken by value
// because the routine outlives the call that started it, and a reference could dangle after the
// first wait.
engine::Routine GameNetworkManager::SendPlayerJoinOrLeaveMessageIE(rt::PlayerPtr player, bool joined) {
    constexpr float kTimeLimit = 60;
    float counter = 0;
    auto localReady = [] {
        PlayerNetwork* local = PlayerNetwork::localPlayerNetwork.get().get();
        return local && local->isReady && MultiplayerInterface::Find();
    };
    while (!localReady()) {
        counter += engine::Time::deltaTime();
        co_await engine::NextFrame{};
        if (counter >= kTimeLimit) co_return;
    }
    if (!player) co_return;
    // The second wait gets 60 seconds of its own, so a notice may come almost two minutes after
    // the event.
    counter = 0;
    // Null both when the key is missing and when its value is no string. Each call looks again, as
    // the data may be published later.
    auto dataOf = [&player]() -> const std::string* {
        auto it = player->customProperties().find(PlayerNetwork::PlayerDataKey);
        return it == player->customProperties().end() ? nullptr : std::get_if<std::string>(&it->second);
    };
    while (!dataOf()) {
        counter += engine::Time::deltaTime();
        co_await engine::NextFrame{};
        if (counter >= kTimeLimit) co_return;
    }
    // dataOf cannot be null here: the loop ended on a found value and nothing has waited since.
    const auto published = PlayerNetwork::ParsePlayerData(*dataOf());
    MultiplayerInterface::MessageData notice;
    notice.messageType = joined ? MultiplayerInterface::MessageData::MessageType::PlayerJoined
                                : MultiplayerInterface::MessageData::MessageType::PlayerLeaved;
    notice.sender = player->nickName();
    // Data that cannot be parsed does not hold the notice back; it goes out with level 0.
    notice.senderLevel = published ? published->userLevel : 0;
    // Fetched again, since the local player's object may have gone during the second wait.
    if (PlayerNetwork* local = PlayerNetwork::localPlayerNetwork.get().get()) local->SendChatMessage(notice);
}
