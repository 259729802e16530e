#pragma once
// A player of the room service: the local one (always there) or another member of the room.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/realtime/Types.h"

namespace engine::realtime {

class Player {
public:
    // -1 outside a room.
    std::int32_t actorNumber() const { return actorNumber_; }
    const std::string& nickName() const { return nickName_; }
    bool isLocal() const { return isLocal_; }
    bool isMasterClient() const { return isMasterClient_; }
    // False once the player left the room (or the local client left it).
    bool inRoom() const { return inRoom_; }
    const Properties& customProperties() const { return customProperties_; }

private:
    friend class RoomClient;
    std::int32_t actorNumber_ = -1;
    std::string nickName_;
    bool isLocal_ = false;
    bool isMasterClient_ = false;
    bool inRoom_ = false;
    Properties customProperties_;
};

// Players stay readable after they left (their inRoom() reads false).
using PlayerPtr = std::shared_ptr<const Player>;

}  // namespace engine::realtime
