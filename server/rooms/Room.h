#pragma once
// One room of the room server: its settings and properties, its members in the order they joined
// (actor numbers count up from 1 and are never reused in a room), and its networked objects with
// the cache of their instantiations that late joiners receive.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/rooms/Messages.h"
#include "rooms/ChatPolicy.h"

namespace rooms {

struct Session;

struct Member {
    std::int32_t actor = 0;
    std::string nickName;
    protocol::rooms::Properties properties;
    Session* session = nullptr;
    ChatAllowance chat;
    std::size_t views = 0;
};

class Room {
public:
    Room(const protocol::rooms::CreateRoom& request, std::string partition);

    const std::string& name() const { return name_; }
    const std::string& partition() const { return partition_; }
    int maxPlayers() const { return maxPlayers_; }
    bool isOpen() const { return isOpen_; }
    bool isVisible() const { return isVisible_; }
    bool hasPassword() const { return !password_.empty(); }
    bool PasswordMatches(const std::string& typed) const;
    const protocol::rooms::Properties& properties() const { return properties_; }
    const std::vector<Member>& members() const { return members_; }
    bool empty() const { return members_.empty(); }
    bool full() const { return static_cast<int>(members_.size()) >= maxPlayers_; }

    // The master client: the member with the lowest actor number; 0 in an empty room.
    std::int32_t master() const { return members_.empty() ? 0 : members_.front().actor; }

    Member& Add(Session* session, std::string nickName, protocol::rooms::Properties properties);
    // Removes the member, its views and their cached instantiations.
    void Remove(std::int32_t actor);
    Member* Find(std::int32_t actor);

    // Applies a change of openness, visibility and properties; false (nothing changed) when the
    // properties would outgrow their bounds. lobbyChanged tells whether the lobby must hear of it.
    bool Change(const protocol::rooms::SetRoomProperties& change, bool& lobbyChanged);

    // Records an instantiation by `owner`; false when the view id is not the owner's, is in use, or
    // the owner has as many views as a player may.
    bool AddView(const protocol::rooms::Instantiated& instantiated);
    // The owner of a live view; 0 for an unknown one.
    std::int32_t ViewOwner(std::uint32_t viewId) const;
    const std::vector<protocol::rooms::Instantiated>& instantiations() const { return cache_; }

    // The lobby's view: the room's lobby keys only.
    protocol::rooms::RoomEntry Entry() const;
    // Whether lobby clients see the room in their list.
    bool Listable() const { return isOpen_ && isVisible_ && !members_.empty(); }
    protocol::rooms::JoinedRoom Joined(std::int32_t actor, bool created) const;

    // What lobby clients were last told: whether it is in their list.
    bool listed = false;
    // Whether lobby clients have to hear of a change.
    bool dirty = true;

    // Whether properties fit the bounds of a room (all of them, and the lobby-visible part).
    static bool PropertiesFit(const protocol::rooms::Properties& properties,
                              const std::vector<std::string>& lobbyKeys);

private:
    protocol::rooms::Properties LobbyProperties(const protocol::rooms::Properties& from) const;

    std::string name_;
    std::string partition_;
    int maxPlayers_;
    bool isOpen_;
    bool isVisible_;
    std::string password_;
    protocol::rooms::Properties properties_;
    std::vector<std::string> lobbyKeys_;
    std::vector<Member> members_;
    std::int32_t nextActor_ = 1;
    std::vector<protocol::rooms::Instantiated> cache_;
    std::unordered_map<std::uint32_t, std::int32_t> views_;
};

}  // namespace rooms
