/*
 * Ties the room client to the scene: it builds, finds and destroys the objects behind view ids and
 * carries their calls and state. Tick services the client and then sends the streams of this
 * client's own views; what other members do arrives through the On... callbacks, which check it
 * before touching a view. views_ maps each id to its view and is the state they share. The
 * Realtime functions at the end reach the one service held by the current Runtime.
 */
#include "engine/realtime/RealtimeService.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::realtime {
namespace pr = protocol::rooms;

namespace {
// The run's service, made at its first use; it disconnects when the runtime stops its facilities,
// after every scene has been unloaded.
struct RealtimeServiceHolder : Facility {
    std::unique_ptr<RealtimeService> service;
    void ShutDown() override { service.reset(); }
};

// Returns the pointer itself, which may be empty, so that Tick and RemoveCallbackTarget can test
// for a service without making one.
std::unique_ptr<RealtimeService>& Holder() {
    return Runtime::Current().Get<RealtimeServiceHolder>().service;
}
}  // namespace

void Realtime::AddTo(Runtime& runtime) {
    runtime.Add<RealtimeServiceHolder>();
}

void Realtime::Tick() {
    if (auto& holder = Holder()) holder->Tick();
}

RealtimeService::RealtimeService() : client_([] { return Time::realtimeSinceStartupAsDouble(); }) {
    // Both registrations are needed: they route the client's room callbacks and its object events
    // to the On... methods below.
    client_.AddCallbackTarget(this);
    client_.SetObjectEvents(this);
}

RealtimeService::~RealtimeService() = default;

// Run before each connection attempt. Problems in the region list are logged, and whatever the
// parser returned is still used.
void RealtimeService::ApplySettings() {
    std::string problems;
    client_.SetRegions(pr::ParseRegionAddresses(Settings::GetString(kRegionsSetting, "{}"), &problems));
    if (!problems.empty()) Log::Warning(std::string("Realtime: ") + kRegionsSetting + ": " + problems);
    client_.SetTimeout(Settings::GetDouble(kTimeoutSetting, 20));
}

void RealtimeService::Tick() {
    client_.Service();
    SendStreams();
}

void RealtimeService::SendStreams() {
    if (!client_.inRoom() || !client_.isMessageQueueRunning()) return;
    const double now = Time::realtimeSinceStartupAsDouble();
    if (now < nextSend_) return;
    const double interval = 1.0 / serializationRate_;
    // Adding to the planned time keeps a steady beat: at 10 sends a second, planned 5.00 and run
    // at 5.03, the next is due at 5.10, not 5.13. After a stall until 7.00 the maximum gives 7.00,
    // so missed sends are not made up in a burst.
    nextSend_ = std::max(nextSend_ + interval, now);
    MessageInfo info{client_.localPlayer(), client_.serverTime(), nullptr};
    // Views() returns a separate list, so a component that adds or removes views while serializing
    // does not invalidate this iteration.
    for (NetworkView* view : Views()) {
        if (!view->isMine() || view->observed().empty() || !view->isActiveAndEnabled()) continue;
        NetworkStream stream;
        info.view = view;
        view->Serialize(stream, info);
        // A view whose components wrote nothing sends no packet.
        if (stream.Count() > 0) client_.SendStream(view->viewID(), stream.values());
    }
}

NetworkView* RealtimeService::FindView(std::uint32_t viewId) const {
    auto it = views_.find(viewId);
    // An entry whose view is gone also gives null, so its id counts as free.
    return it == views_.end() ? nullptr : it->second.get();
}

std::vector<NetworkView*> RealtimeService::Views() const {
    std::vector<NetworkView*> live;
    for (const auto& [id, view] : views_)
        if (view) live.push_back(view.get());
    return live;
}

std::uint32_t RealtimeService::FreeViewId(std::int32_t actor) const {
    // Each actor number has its own block of ids, so clients can choose ids without asking one
    // another. With a block of 1000, say, actor 3 would get 3001 to 3999; offset 0 is left out,
    // and a result of 0 means that the block is full.
    const std::uint32_t base = static_cast<std::uint32_t>(actor) * pr::kViewsPerActor;
    for (std::uint32_t n = 1; n < pr::kViewsPerActor; ++n)
        if (!FindView(base + n)) return base + n;
    return 0;
}

GameObject* RealtimeService::Build(const std::string& path, const Vector3& position,
                                   const Quaternion& rotation, std::uint32_t viewId, std::int32_t owner,
                                   bool mine) {
    GameObject* made = nullptr;
    {
        // The view knows its id and owner before any component of the object wakes.
        DeferAwake defer;
        made = Templates::Instantiate(path, position, rotation);
        if (!made) return nullptr;
        auto* view = made->GetComponent<NetworkView>();
        if (!view) {
            Log::Error("Realtime.Instantiate: the template " + path + " has no NetworkView");
            // Without a view the object could not be addressed by id, so it is not kept.
            Destroy(made);
            return nullptr;
        }
        view->Assign(viewId, owner, mine);
        // Clears out entries whose objects have gone, so the map does not grow with every object
        // ever made.
        std::erase_if(views_, [](const auto& entry) { return !entry.second; });
        views_[viewId] = view;
    }
    return made;
}

GameObject* RealtimeService::Instantiate(const std::string& path, const Vector3& position,
                                         const Quaternion& rotation, std::uint8_t group) {
    if (!client_.inRoom()) {
        Log::Error("Realtime.Instantiate " + path + ": the client is not in a room");
        return nullptr;
    }
    if (!Templates::Has(path)) {
        Log::Error("Realtime.Instantiate: no template at " + path);
        return nullptr;
    }
    const std::int32_t actor = client_.localPlayer()->actorNumber();
    const std::uint32_t viewId = FreeViewId(actor);
    if (viewId == 0) {
        Log::Error("Realtime.Instantiate " + path + ": every view id of this client is in use");
        return nullptr;
    }
    GameObject* made = Build(path, position, rotation, viewId, actor, true);
    // Announced only once the local build succeeded, so the others are not told of an object that
    // its owner lacks.
    if (made) client_.SendInstantiate(viewId, path, position, rotation, group);
    return made;
}

void RealtimeService::SetInstantiationFilter(std::function<bool(const std::string&)> filter) {
    filter_ = std::move(filter);
}

void RealtimeService::OnInstantiate(const InstantiateEvent& event) {
    const std::string owner = "actor " + std::to_string(event.owner->actorNumber());
    // Building again would point the map entry at the new view, and the existing object could no
    // longer be found by its id.
    if (FindView(event.viewId)) {
        Log::Warning("Realtime: " + owner + " made view " + std::to_string(event.viewId) + ", which exists");
        return;
    }
    // With no filter set, a registered template is enough.
    if ((filter_ && !filter_(event.path)) || !Templates::Has(event.path)) {
        Log::Warning("Realtime: " + owner + " made " + event.path + ", which this client does not make");
        return;
    }
    std::size_t owned = 0;
    // The comparison adds 0 or 1. Only live views are counted, so a destroyed object makes room
    // for another.
    for (NetworkView* view : Views()) owned += view->ownerActorNr() == event.owner->actorNumber();
    if (owned >= pr::kMaxViewsPerPlayer) {
        Log::Warning("Realtime: " + owner + " has made as many objects as a player may");
        return;
    }
    Build(event.path, event.position, event.rotation, event.viewId, event.owner->actorNumber(), false);
}

void RealtimeService::OnRpc(const RpcEvent& event) {
    NetworkView* view = FindView(event.viewId);
    // Only the owner's calls are run. This client's own views are let through, unlike in OnStream,
    // because a call sent to All comes back to its sender.
    if (!view || view->ownerActorNr() != event.sender->actorNumber()) {
        Log::Warning("Realtime: a call " + event.method + " for view " + std::to_string(event.viewId) +
                     " that is not actor " + std::to_string(event.sender->actorNumber()) + "'s here");
        return;
    }
    const MessageInfo info{event.sender, event.serverTime, view};
    if (!view->Invoke(event.method, event.args, info))
        Log::Warning("Realtime: view " + std::to_string(event.viewId) + " answers no call " + event.method);
}

void RealtimeService::OnStream(const StreamEvent& event) {
    NetworkView* view = FindView(event.viewId);
    // State for a view of this client is ignored, since the owner's copy is the source. Mismatches
    // are dropped without a log entry, unlike calls.
    if (!view || view->ownerActorNr() != event.sender->actorNumber() || view->isMine()) return;
    // Made from received values, the stream is in reading mode, so the same Serialize that writes
    // on the owner reads here.
    NetworkStream stream(event.values);
    view->Serialize(stream, {event.sender, event.serverTime, view});
}

void RealtimeService::DestroyViews(const std::function<bool(const NetworkView&)>& which) {
    for (auto it = views_.begin(); it != views_.end();) {
        NetworkView* view = it->second.get();
        // The predicate sees live views only; entries already empty are erased whatever it would
        // say.
        if (view && !which(*view)) {
            ++it;
            continue;
        }
        if (view) Destroy(&view->gameObject());
        it = views_.erase(it);
    }
}

void RealtimeService::OnPlayerLeftRoom(const PlayerPtr& player) {
    const std::int32_t actor = player->actorNumber();
    DestroyViews([actor](const NetworkView& view) { return view.ownerActorNr() == actor; });
}

void RealtimeService::OnLeftRoom() {
    // This client's own objects go too, as their ids belong to the room it left.
    DestroyViews([](const NetworkView&) { return true; });
}

void RealtimeService::OnDisconnected(DisconnectCause) {
    // If OnLeftRoom ran first, the map is already empty and this does nothing.
    DestroyViews([](const NetworkView&) { return true; });
}

// ---- Realtime

RealtimeService& Realtime::Service() {
    auto& holder = Holder();
    if (!holder) holder = std::make_unique<RealtimeService>();
    return *holder;
}

void Realtime::Reset() {
    // The next call to Service() makes a new service with a new client, so callback targets have
    // to be registered again.
    Holder().reset();
}

bool Realtime::ConnectToRegion(const std::string& token) {
    Service().ApplySettings();
    return Client().ConnectToRegion(token);
}

bool Realtime::ConnectToBestCloudServer() {
    Service().ApplySettings();
    return Client().ConnectToBestRegion();
}

PlayerPtr Realtime::MasterClient() {
    const Room* room = CurrentRoom();
    return room ? room->GetPlayer(room->masterClientId()) : nullptr;
}

std::vector<PlayerPtr> Realtime::PlayerList() {
    std::vector<PlayerPtr> players;
    // Outside a room the list is empty; the local player is not added on its own.
    if (const Room* room = CurrentRoom())
        for (const auto& [actor, player] : room->players()) players.push_back(player);
    return players;
}

void Realtime::RemoveCallbackTarget(ServiceCallbacks* target) {
    // Goes through Holder() and not Service(), so a target that unregisters late does not bring a
    // new service to life.
    if (auto& holder = Holder()) holder->client().RemoveCallbackTarget(target);
}

}  // namespace engine::realtime
