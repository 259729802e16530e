#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Utilities/NetworkBehaviourSingletonComponent.h"
#include "engine/realtime/ServiceCallbacks.h"

// The one receiver of the realtime service's callbacks: a listener list per callback. Requests
// that wait for an answer reset every list and add one-shot listeners, so the answer to an
// abandoned request reaches nobody.
class NetworkEventListener : public NetworkBehaviourSingletonComponent<NetworkEventListener> {
public:
    // A listener list. The list object is replaced, not emptied, when its listeners are removed; a
    // pass reads the current list again before every step.
    template <typename... Args>
    class CustomEvent {
    public:
        using Callback = std::function<void(Args...)>;

        std::shared_ptr<std::vector<Callback>> callbacks = std::make_shared<std::vector<Callback>>();

        // Appends; nulls and duplicates are kept.
        void AddListener(Callback callback) { callbacks->push_back(std::move(callback)); }
        void RemoveAllListeners() { callbacks = std::make_shared<std::vector<Callback>>(); }
        void Invoke(Args... args) {
            for (std::size_t index = 0;; ++index) {
                const std::shared_ptr<std::vector<Callback>> current = callbacks;
                if (index >= current->size()) return;
                const Callback entry = (*current)[index];
                if (entry) entry(args...);
            }
        }
    };

    using Player = engine::realtime::PlayerPtr;

    // Made when the object starts; none before.
    std::unique_ptr<CustomEvent<>> onConnectedEvent;
    std::unique_ptr<CustomEvent<>> onConnectedToMasterEvent;
    std::unique_ptr<CustomEvent<engine::realtime::DisconnectCause>> onDisconnectedEvent;
    std::unique_ptr<CustomEvent<const engine::realtime::RegionHandler&>> onRegionListReceivedEvent;
    std::unique_ptr<CustomEvent<const std::map<std::string, engine::realtime::Value>&>>
        onCustomAuthenticationResponseEvent;
    std::unique_ptr<CustomEvent<const std::string&>> onCustomAuthenticationFailedEvent;
    std::unique_ptr<CustomEvent<>> onJoinedLobbyEvent;
    std::unique_ptr<CustomEvent<>> onLeftLobbyEvent;
    std::unique_ptr<CustomEvent<const std::vector<engine::realtime::RoomInfo>&>> onRoomListUpdateEvent;
    std::unique_ptr<CustomEvent<const std::vector<engine::realtime::LobbyStatistics>&>>
        onLobbyStatisticsUpdateEvent;
    std::unique_ptr<CustomEvent<const std::vector<engine::realtime::FriendInfo>&>> onFriendListUpdateEvent;
    std::unique_ptr<CustomEvent<>> onCreatedRoomEvent;
    std::unique_ptr<CustomEvent<std::int16_t, const std::string&>> onCreateRoomFailedEvent;
    std::unique_ptr<CustomEvent<>> onJoinedRoomEvent;
    std::unique_ptr<CustomEvent<std::int16_t, const std::string&>> onJoinRoomFailedEvent;
    std::unique_ptr<CustomEvent<std::int16_t, const std::string&>> onJoinRandomFailedEvent;
    std::unique_ptr<CustomEvent<>> onLeftRoomEvent;
    std::unique_ptr<CustomEvent<const Player&>> onPlayerEnteredRoomEvent;
    std::unique_ptr<CustomEvent<const Player&>> onPlayerLeftRoomEvent;

    // Removes every listener of every list that exists.
    void ResetAllEvents();

    void Start() override;

    void OnConnected() override;
    void OnConnectedToMaster() override;
    // Also clears all of the local player's published properties.
    void OnDisconnected(engine::realtime::DisconnectCause cause) override;
    void OnRegionListReceived(const engine::realtime::RegionHandler& regions) override;
    void OnCustomAuthenticationResponse(const std::map<std::string, engine::realtime::Value>& data) override;
    void OnCustomAuthenticationFailed(const std::string& debugMessage) override;
    void OnJoinedLobby() override;
    void OnLeftLobby() override;
    void OnRoomListUpdate(const std::vector<engine::realtime::RoomInfo>& rooms) override;
    void OnLobbyStatisticsUpdate(const std::vector<engine::realtime::LobbyStatistics>& lobbies) override;
    void OnFriendListUpdate(const std::vector<engine::realtime::FriendInfo>& friends) override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(std::int16_t returnCode, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(std::int16_t returnCode, const std::string& message) override;
    void OnJoinRandomFailed(std::int16_t returnCode, const std::string& message) override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const Player& player) override;
    void OnPlayerLeftRoom(const Player& player) override;

private:
    template <typename F>
    void EachList(F&& f);
};
