/*
 * Sends and answers remote calls for one networked object and passes its components' state through
 * a stream. Assign must come before RPC, which refuses a view that is not marked as this client's.
 */
#include "engine/realtime/NetworkView.h"

#include "engine/core/Log.h"
#include "engine/realtime/RealtimeService.h"

namespace engine::realtime {

PlayerPtr NetworkView::Owner() const {
    const Room* room = Realtime::CurrentRoom();
    return room ? room->GetPlayer(owner_) : nullptr;
}

void NetworkView::AddObserved(Component& component) {
    if (!dynamic_cast<NetworkObservable*>(&component)) {
        Log::Error("NetworkView.AddObserved: " + component.name() + " does not stream its state");
        return;
    }
    observed_.emplace_back(&component);
}

void NetworkView::RegisterRpc(const std::string& method, RpcHandler handler) {
    // Registering a name again replaces its earlier handler.
    calls_[method] = std::move(handler);
}

bool NetworkView::RPC(const std::string& method, RpcTarget target, const Values& args) {
    if (!mine_) {
        Log::Error("NetworkView.RPC " + method + ": view " + std::to_string(viewId_) +
                   " is not this client's");
        return false;
    }
    return Realtime::Client().SendRpc(viewId_, target, method, args);
}

void NetworkView::Assign(std::uint32_t viewId, std::int32_t owner, bool mine) {
    viewId_ = viewId;
    owner_ = owner;
    mine_ = mine;
}

bool NetworkView::Invoke(const std::string& method, const Values& args, const MessageInfo& info) const {
    auto it = calls_.find(method);
    // An empty handler counts as no answer, since calling an empty std::function throws.
    if (it == calls_.end() || !it->second) return false;
    it->second(args, info);
    return true;
}

void NetworkView::Serialize(NetworkStream& stream, const MessageInfo& info) const {
    // The stream holds no marks between components, so owner and copies must observe the same
    // components in the same order. A null component is passed over.
    for (const auto& component : observed_)
        if (auto* observable = dynamic_cast<NetworkObservable*>(component.get()))
            observable->OnSerializeNetworkState(stream, info);
}

}  // namespace engine::realtime
