#pragma once
// The 3D physics of the loaded scenes: global settings, the layer collision matrix and raycasts.
//
// Each loaded scene has its own physics world (PhysicsWorld); a world is stepped once per fixed
// step of the frame loop, after FixedUpdate, and then delivers the contact callbacks. Raycasts look
// into every loaded scene's world. Everything here is for the main thread, apart from what a batched
// raycast job does (RaycastCommand).
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Runtime;
class Rigidbody;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers() says
    Ignore,
    Collide,
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    // Whether queries report triggers when they ask for the global setting (on by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The layer collision matrix: colliders of two ignored layers pass through each other and
    // raise no callbacks. Layers are 0 to 31; others are logged and ignored.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Casts a ray from origin along direction (its length does not matter) up to maxDistance and
    // reports the nearest hit. A ray of zero length, of zero direction, or starting inside a
    // collider (for that collider) hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // As Raycast, passing through the colliders that move with `ignoreBody` (a vehicle's wheels look
    // past their own car).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                        LayerMask layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignoreBody);
    // Every collider the ray meets, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity,
        LayerMask layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Moves the physics objects to where their transforms are now and takes up layer changes. The
    // fixed step does this by itself before it simulates; queries in between see the objects where
    // the last sync left them (a collider that joins a world starts where its transform is then).
    static void SyncTransforms();

    // One fixed step of every world: the transforms synced in, the simulation, the poses written back
    // and the contact callbacks. The loop runs it in each fixed step, after FixedUpdate.
    static void FixedStep();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine
