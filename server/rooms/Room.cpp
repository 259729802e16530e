/*
 * Keeps the state of one room and decides which changes to it are allowed; it sends nothing
 * itself. Members, views and cached instantiations are tied together by actor number, so removing
 * an actor clears all three. Changes that lobby clients may have to see set the dirty flag, and
 * Entry and Joined build the messages that describe the room to the lobby and to a new member.
 */
#include "rooms/Room.h"

#include <algorithm>

namespace rooms {
namespace pr = protocol::rooms;

Room::Room(const pr::CreateRoom& request, std::string partition)
    : name_(request.name),
      partition_(std::move(partition)),
      maxPlayers_(request.maxPlayers == 0 ? pr::kMaxPlayersPerRoom : request.maxPlayers),
      isOpen_(request.isOpen),
      isVisible_(request.isVisible),
      password_(request.password),
      lobbyKeys_(request.lobbyKeys) {
    pr::ApplyChanges(properties_, request.properties);
}

bool Room::PasswordMatches(const std::string& typed) const {
    // Compared in time independent of where the texts differ.
    if (typed.size() != password_.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < typed.size(); ++i)
        difference |= static_cast<unsigned char>(typed[i] ^ password_[i]);
    // A room without a password matches only an empty text, since the sizes have to agree first.
    return difference == 0;
}

Member& Room::Add(Session* session, std::string nickName, pr::Properties properties) {
    // The reference returned points into a vector, so it holds only until the next Add or Remove.
    Member& member = members_.emplace_back();
    // Numbers only grow and members are appended, so the list stays sorted by actor; master()
    // relies on this when it takes the front.
    member.actor = nextActor_++;
    member.nickName = std::move(nickName);
    pr::ApplyChanges(member.properties, properties);
    member.session = session;
    dirty = true;
    return member;
}

void Room::Remove(std::int32_t actor) {
    std::erase_if(members_, [actor](const Member& m) { return m.actor == actor; });
    std::erase_if(cache_, [actor](const pr::Instantiated& i) { return i.owner == actor; });
    std::erase_if(views_, [actor](const auto& entry) { return entry.second == actor; });
    dirty = true;
}

Member* Room::Find(std::int32_t actor) {
    for (auto& m : members_)
        if (m.actor == actor) return &m;
    return nullptr;
}

bool Room::PropertiesFit(const pr::Properties& properties, const std::vector<std::string>& lobbyKeys) {
    if (properties.size() > pr::kMaxProperties || pr::EncodedSize(properties) > pr::kMaxPropertiesBytes)
        return false;
    pr::Properties lobby;
    // A lobby key without a property is skipped and counts nothing towards the lobby bound.
    for (const auto& key : lobbyKeys)
        if (auto it = properties.find(key); it != properties.end()) lobby.insert(*it);
    return pr::EncodedSize(lobby) <= pr::kMaxLobbyPropertiesBytes;
}

bool Room::Change(const pr::SetRoomProperties& change, bool& lobbyChanged) {
    // The changes are tried on a copy, so a refusal leaves the room and lobbyChanged as they were.
    pr::Properties next = properties_;
    pr::ApplyChanges(next, change.changes);
    if (!PropertiesFit(next, lobbyKeys_)) return false;
    // Only properties under lobby keys count here; a change to another property leaves the lobby
    // undisturbed.
    lobbyChanged = LobbyProperties(next) != LobbyProperties(properties_);
    properties_ = std::move(next);
    if (change.isOpen && *change.isOpen != isOpen_) {
        isOpen_ = *change.isOpen;
        lobbyChanged = true;
    }
    if (change.isVisible && *change.isVisible != isVisible_) {
        isVisible_ = *change.isVisible;
        lobbyChanged = true;
    }
    if (lobbyChanged) dirty = true;
    return true;
}

bool Room::AddView(const pr::Instantiated& instantiated) {
    // An id must belong to its owner's range and not be a multiple of kViewsPerActor. All tests
    // come before the first change, so a refused view leaves no trace in the count, the map or the
    // cache.
    if (instantiated.viewId % pr::kViewsPerActor == 0 ||
        pr::ViewOwner(instantiated.viewId) != instantiated.owner)
        return false;
    if (views_.count(instantiated.viewId)) return false;
    Member* owner = Find(instantiated.owner);
    if (!owner || owner->views >= pr::kMaxViewsPerPlayer) return false;
    ++owner->views;
    views_.emplace(instantiated.viewId, instantiated.owner);
    cache_.push_back(instantiated);
    return true;
}

std::int32_t Room::ViewOwner(std::uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? 0 : it->second;
}

pr::Properties Room::LobbyProperties(const pr::Properties& from) const {
    pr::Properties lobby;
    for (const auto& key : lobbyKeys_)
        if (auto it = from.find(key); it != from.end()) lobby.insert(*it);
    return lobby;
}

pr::RoomEntry Room::Entry() const {
    pr::RoomEntry entry;
    entry.name = name_;
    entry.isOpen = isOpen_;
    entry.isVisible = isVisible_;
    // A room that is closed, hidden or empty is described as removed, and its properties are then
    // left out.
    entry.removedFromList = !Listable();
    entry.playerCount = static_cast<std::uint8_t>(members_.size());
    entry.maxPlayers = static_cast<std::uint8_t>(maxPlayers_);
    if (!entry.removedFromList) entry.properties = LobbyProperties(properties_);
    return entry;
}

pr::JoinedRoom Room::Joined(std::int32_t actor, bool created) const {
    pr::JoinedRoom joined;
    joined.created = created;
    joined.name = name_;
    joined.maxPlayers = static_cast<std::uint8_t>(maxPlayers_);
    joined.isOpen = isOpen_;
    joined.isVisible = isVisible_;
    joined.hasPassword = hasPassword();
    joined.properties = properties_;
    joined.lobbyKeys = lobbyKeys_;
    joined.localActor = actor;
    joined.masterActor = master();
    for (const auto& m : members_) joined.players.push_back({m.actor, m.nickName, m.properties});
    return joined;
}

}  // namespace rooms
