/*
 * Holds the process-wide side of physics: settings and the layer matrix live in one PhysicsState,
 * reached through S(), while casting, syncing and stepping are handed on to PhysicsWorld. A ray
 * first goes through PrepareRay, which rejects unusable input and fills a RayQuery, and
 * PhysicsWorld::CastAll then collects the hits. The setters wait for outstanding queries before
 * they write, because batched raycasts may still be reading the same state.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
physics_detail::PhysicsState& S() {
    return physics_detail::Shared();
}

bool ValidLayer(int layer, const char* operation) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string("Physics.") + operation + ": layer numbers must be between 0 and 31, got " +
               std::to_string(layer));
    return false;
}

bool PrepareRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                QueryTriggerInteraction triggers, bool all, physics_detail::RayQuery& q) {
    // A ray of zero length or without a direction has nowhere to go: a miss, never a division by zero.
    float length = direction.magnitude();
    // Written as !(x > 0) so that NaN is refused along with zero and negative values. An infinite
    // maxDistance passes, since that is the default.
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    // With a unit direction maxDistance stays in world units: a direction of (0, 0, 5) becomes (0,
    // 0, 1) and does not stretch the ray five times.
    Vector3 unit = direction / length;
    q.from = physics_detail::ToBt(origin);
    q.direction = physics_detail::ToBt(unit);
    q.maxDistance = maxDistance;
    q.layerMask = static_cast<std::uint32_t>(mask.value);
    // UseGlobal is resolved here, so the query keeps the setting as it was when the ray was
    // prepared.
    q.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
    q.all = all;
    return true;
}
}  // namespace

namespace physics_detail {
// Merges the matrix rows of the layers in layersA, so one colliding pair of layers is enough. With
// layersA = 0b101, rows 0 and 2 are merged, and layer 3 in layersB matches if either row has bit
// 3.
bool LayersCollide(std::uint32_t layersA, std::uint32_t layersB) {
    std::uint32_t reach = 0;
    for (int l = 0; l < 32; ++l)
        if (layersA & (1u << l)) reach |= S().collides[static_cast<size_t>(l)];
    return (reach & layersB) != 0;
}

bool QueriesHitTriggers() {
    return S().queriesHitTriggers;
}
}  // namespace physics_detail

Vector3 Physics::gravity() {
    return S().gravity;
}

void Physics::SetGravity(Vector3 value) {
    PhysicsWorld::WaitForQueries();
    S().gravity = value;
    for (PhysicsWorld* w : PhysicsWorld::All()) {
        w->dynamicsWorld().setGravity(physics_detail::ToBt(value));
        for (Rigidbody* rb : w->bodies_) {
            // Bullet's setGravity passes over sleeping bodies, so each body has its own gravity
            // setting applied again and is woken to respond to the new value.
            rb->SetUseGravity(rb->useGravity());
            rb->WakeUp();
        }
    }
}

bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::WaitForQueries();
    S().queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Both layers are checked before anything is written, so a bad number leaves the matrix as it
    // was.
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision")) return;
    PhysicsWorld::WaitForQueries();
    auto& c = S().collides;
    // Both directions are written to keep the matrix symmetric: ignoring 8 and 9 clears bit 9 of
    // row 8 and bit 8 of row 9.
    auto set = [&](int a, int b) {
        if (ignore)
            c[static_cast<size_t>(a)] &= ~(1u << b);
        else
            c[static_cast<size_t>(a)] |= 1u << b;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // Overlaps Bullet has already found were filtered by the old matrix, so each world is marked
    // for a refresh.
    for (PhysicsWorld* w : PhysicsWorld::All()) w->refreshPairs_ = true;
}

// Reads one row, relying on the symmetry IgnoreLayerCollision maintains. An invalid layer is
// logged and answers false, the same as a pair that collides.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1, "GetIgnoreLayerCollision") || !ValidLayer(layer2, "GetIgnoreLayerCollision"))
        return false;
    return (S().collides[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// On a miss, hit keeps whatever the caller had in it.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    physics_detail::RayQuery q;
    if (!PrepareRay(origin, direction, maxDistance, layerMask, triggers, false, q)) return false;
    std::vector<RaycastHit> hits;
    if (!PhysicsWorld::CastAll(q, hits)) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignoreBody) {
    physics_detail::RayQuery q;
    if (!PrepareRay(origin, direction, maxDistance, layerMask, triggers, false, q)) return false;
    // PrepareRay does not touch ignoreBody, so it is set separately once the ray is accepted.
    q.ignoreBody = ignoreBody;
    std::vector<RaycastHit> hits;
    if (!PhysicsWorld::CastAll(q, hits)) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    physics_detail::RayQuery q;
    // A rejected ray and a ray that meets nothing both give an empty list.
    if (PrepareRay(origin, direction, maxDistance, layerMask, triggers, true, q))
        PhysicsWorld::CastAll(q, hits);
    return hits;
}

void Physics::SyncTransforms() {
    PhysicsWorld::SyncAll();
}

void Physics::FixedStep() {
    PhysicsWorld::StepAll(Time::fixedDeltaTime());
}

void Physics::AddTo(Runtime& runtime) {
    // Registers the state that S() looks up in the current runtime; the settings cannot be read or
    // changed without it.
    runtime.Add<physics_detail::PhysicsState>();
}

namespace physics_detail {
// Shared with RaycastCommand.
bool PrepareCommandRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                       QueryTriggerInteraction triggers, bool all, RayQuery& q) {
    return PrepareRay(origin, direction, maxDistance, mask, triggers, all, q);
}
}  // namespace physics_detail

}  // namespace engine
