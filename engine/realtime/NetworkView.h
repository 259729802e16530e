#pragma once
// The networked identity of an object made through the room service: its view id, its owner, the
// components whose state it streams, and the remote calls it answers. The owner alone may call and
// stream on a view; the server relays what it sends to the room's other members.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/realtime/NetworkStream.h"
#include "engine/realtime/Player.h"
#include "engine/realtime/Types.h"

namespace engine::realtime {

class NetworkView;

// Who sent a call or a stream packet, and the server time at which the server relayed it.
struct MessageInfo {
    PlayerPtr sender;
    double timestamp = 0;
    NetworkView* view = nullptr;
};

// A component whose state a view streams.
class NetworkObservable {
public:
    virtual ~NetworkObservable() = default;
    // At each send on the owner (stream.isWriting()), and for each received packet on the copies.
    virtual void OnSerializeNetworkState(NetworkStream& stream, const MessageInfo& info) = 0;
};

class NetworkView : public Component {
public:
    using RpcHandler = std::function<void(const Values& args, const MessageInfo& info)>;

    // 0 until the service made the object.
    std::uint32_t viewID() const { return viewId_; }
    std::int32_t ownerActorNr() const { return owner_; }
    bool isMine() const { return mine_; }
    // The owner while it is in the room; none otherwise.
    PlayerPtr Owner() const;

    // Authored with the template: components that implement NetworkObservable, streamed in order.
    void AddObserved(Component& component);
    const std::vector<Ref<Component>>& observed() const { return observed_; }

    // The behaviours of the object name the calls they answer.
    void RegisterRpc(const std::string& method, RpcHandler handler);
    // Sends a call to the target members through the server (the sender hears its own call back
    // with All); only on the owner's view. False (and logged) otherwise.
    bool RPC(const std::string& method, RpcTarget target, const Values& args = {});

    // The service's: set before the object wakes, so its components know their owner at once.
    void Assign(std::uint32_t viewId, std::int32_t owner, bool mine);
    // Runs a received call; false when the view answers no such call.
    bool Invoke(const std::string& method, const Values& args, const MessageInfo& info) const;
    // Writes or reads the observed components' state.
    void Serialize(NetworkStream& stream, const MessageInfo& info) const;

private:
    std::uint32_t viewId_ = 0;
    std::int32_t owner_ = 0;
    bool mine_ = false;
    std::vector<Ref<Component>> observed_;
    std::map<std::string, RpcHandler> calls_;
};

// Base of behaviours on a networked object.
class NetworkBehaviour : public Component {
public:
    NetworkView* networkView() const { return GetComponent<NetworkView>(); }
};

}  // namespace engine::realtime
