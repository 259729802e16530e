/*
 * Fans the realtime service's callbacks out to listener lists, one per callback. Start creates the
 * lists, each override passes its arguments to the matching list, and ResetAllEvents empties them
 * between requests. A callback that arrives before Start finds no list and is dropped without
 * error. Code that adds listeners goes through the list pointers directly, so it has to wait until
 * Start has run.
 */
#include "Network/NetworkEventListener.h"

namespace rt = engine::realtime;

// The lists have different argument types and cannot share one container, so the generic lambda is
// instantiated for each type. A new event has to be added here as well as in Start, or
// ResetAllEvents would leave its old listeners in place.
template <typename F>
void NetworkEventListener::EachList(F&& f) {
    auto each = [&](auto& list) {
        if (list) f(*list);
    };
    each(onConnectedEvent);
    each(onConnectedToMasterEvent);
    each(onDisconnectedEvent);
    each(onRegionListReceivedEvent);
    each(onCustomAuthenticationResponseEvent);
    each(onCustomAuthenticationFailedEvent);
    each(onJoinedLobbyEvent);
    each(onLeftLobbyEvent);
    each(onRoomListUpdateEvent);
    each(onLobbyStatisticsUpdateEvent);
    each(onFriendListUpdateEvent);
    each(onCreatedRoomEvent);
    each(onCreateRoomFailedEvent);
    each(onJoinedRoomEvent);
    each(onJoinRoomFailedEvent);
    each(onJoinRandomFailedEvent);
    each(onLeftRoomEvent);
    each(onPlayerEnteredRoomEvent);
    each(onPlayerLeftRoomEvent);
}

// May be called from inside a listener, because the running pass reads the new list at its next
// index. If listener 0 resets the list and adds one listener, the pass goes on at index 1, finds a
// size of 1 and ends, so the new listener waits for the next event.
void NetworkEventListener::ResetAllEvents() {
    EachList([](auto& list) { list.RemoveAllListeners(); });
}

void NetworkEventListener::Start() {
    // Deduces the event type from the pointer it fills. A second call would replace the lists and
    // lose the listeners already added.
    auto make = [](auto& list) {
        list = std::make_unique<typename std::decay_t<decltype(list)>::element_type>();
    };
    make(onConnectedEvent);
    make(onConnectedToMasterEvent);
    make(onDisconnectedEvent);
    make(onRegionListReceivedEvent);
    make(onCustomAuthenticationResponseEvent);
    make(onCustomAuthenticationFailedEvent);
    make(onJoinedLobbyEvent);
    make(onLeftLobbyEvent);
    make(onRoomListUpdateEvent);
    make(onLobbyStatisticsUpdateEvent);
    make(onFriendListUpdateEvent);
    make(onCreatedRoomEvent);
    make(onCreateRoomFailedEvent);
    make(onJoinedRoomEvent);
    make(onJoinRoomFailedEvent);
    make(onJoinRandomFailedEvent);
    make(onLeftRoomEvent);
    make(onPlayerEnteredRoomEvent);
    make(onPlayerLeftRoomEvent);
}

namespace {
template <typename List, typename... Args>
void InvokeIfMade(List& list, Args&&... args) {
    if (list) list->Invoke(std::forward<Args>(args)...);
}
}  // namespace

void NetworkEventListener::OnConnected() {
    InvokeIfMade(onConnectedEvent);
}
void NetworkEventListener::OnConnectedToMaster() {
    InvokeIfMade(onConnectedToMasterEvent);
}

// Listeners run before the clear, so they can still read the properties the local player had
// published during the connection.
void NetworkEventListener::OnDisconnected(rt::DisconnectCause cause) {
    InvokeIfMade(onDisconnectedEvent, cause);
    rt::Realtime::ClearLocalPlayerProperties();
}

void NetworkEventListener::OnRegionListReceived(const rt::RegionHandler& regions) {
    InvokeIfMade(onRegionListReceivedEvent, regions);
}
void NetworkEventListener::OnCustomAuthenticationResponse(const std::map<std::string, rt::Value>& data) {
    InvokeIfMade(onCustomAuthenticationResponseEvent, data);
}
void NetworkEventListener::OnCustomAuthenticationFailed(const std::string& debugMessage) {
    InvokeIfMade(onCustomAuthenticationFailedEvent, debugMessage);
}
void NetworkEventListener::OnJoinedLobby() {
    InvokeIfMade(onJoinedLobbyEvent);
}
void NetworkEventListener::OnLeftLobby() {
    InvokeIfMade(onLeftLobbyEvent);
}
void NetworkEventListener::OnRoomListUpdate(const std::vector<rt::RoomInfo>& rooms) {
    InvokeIfMade(onRoomListUpdateEvent, rooms);
}
void NetworkEventListener::OnLobbyStatisticsUpdate(const std::vector<rt::LobbyStatistics>& lobbies) {
    InvokeIfMade(onLobbyStatisticsUpdateEvent, lobbies);
}
void NetworkEventListener::OnFriendListUpdate(const std::vector<rt::FriendInfo>& friends) {
    InvokeIfMade(onFriendListUpdateEvent, friends);
}
void NetworkEventListener::OnCreatedRoom() {
    InvokeIfMade(onCreatedRoomEvent);
}
void NetworkEventListener::OnCreateRoomFailed(std::int16_t returnCode, const std::string& message) {
    InvokeIfMade(onCreateRoomFailedEvent, returnCode, message);
}
void NetworkEventListener::OnJoinedRoom() {
    InvokeIfMade(onJoinedRoomEvent);
}
void NetworkEventListener::OnJoinRoomFailed(std::int16_t returnCode, const std::string& message) {
    InvokeIfMade(onJoinRoomFailedEvent, returnCode, message);
}
void NetworkEventListener::OnJoinRandomFailed(std::int16_t returnCode, const std::string& message) {
    InvokeIfMade(onJoinRandomFailedEvent, returnCode, message);
}
void NetworkEventListener::OnLeftRoom() {
    InvokeIfMade(onLeftRoomEvent);
}
void NetworkEventListener::OnPlayerEnteredRoom(const Player& player) {
    InvokeIfMade(onPlayerEnteredRoomEvent, player);
}
void NetworkEventListener::OnPlayerLeftRoom(const Player& player) {
    InvokeIfMade(onPlayerLeftRoomEvent, player);
}
