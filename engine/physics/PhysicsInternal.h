#pragma once
// Inside engine/physics only: Bullet conversions, poses, and the Bullet side of colliders and bodies.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/JobHandle.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    btQuaternion b(q.x, q.y, q.z, q.w);
    btScalar len = b.length();
    return len > btScalar(1e-6) ? b / len : btQuaternion::getIdentity();
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Bullet multiplies the frictions of a pair: this gives 0.6 between two default surfaces.
inline constexpr float kFriction = 0.7745967f;
inline constexpr float kAngularDamping = 0.05f;
// Below these speeds (m/s, rad/s) for two seconds a body falls asleep.
inline constexpr float kSleepLinear = 0.1f;
inline constexpr float kSleepAngular = 0.1f;

// Position, rotation and scale of a transform, composed from its own and its parents' local values.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    bool operator==(const Pose&) const = default;
};

// The pose of t in the space of `stop` (one of its ancestors), or in the world when stop is none.
// The same local values always give the same numbers, so poses can be compared exactly.
Pose ComposePose(const Transform& t, const Transform* stop = nullptr);
// Identifies the chain of transforms from t to its root: it changes when t or an ancestor is reparented.
std::uintptr_t ChainOf(const Transform& t);

inline btTransform ToBt(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo {
    enum class Kind { Static, AttachedTrigger, Body };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;  // Static, AttachedTrigger
    Rigidbody* body = nullptr;     // AttachedTrigger, Body
};

// A collider's shape as built for one scale.
struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // what a triangle-mesh shape reads
    // The shape's centre from the object's origin, along the object's axes, in world units.
    Vector3 offset;
    float volume = 0;
    bool concave = false;
};

// Room for the static rigid bodies of one world, side by side in chunks: Bullet walks every object
// of a world each step, and reads them faster the closer together they lie.
class BodyPool {
public:
    void* Take() {
        if (!free_.empty()) {
            void* slot = free_.back();
            free_.pop_back();
            return slot;
        }
        if (chunks_.empty() || used_ == kPerChunk) {
            chunks_.push_back(std::make_unique<Slot[]>(kPerChunk));
            used_ = 0;
        }
        return chunks_.back()[used_++].bytes;
    }
    void Give(void* slot) { free_.push_back(slot); }

private:
    static constexpr std::size_t kPerChunk = 256;
    struct alignas(16) Slot {
        unsigned char bytes[sizeof(btRigidBody)];
    };
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<void*> free_;
    std::size_t used_ = 0;
};

// Deletes a collider's Bullet object, giving a pooled one's room back to its pool.
struct ObjectDeleter {
    std::shared_ptr<BodyPool> pool;
    void operator()(btCollisionObject* object) const {
        if (!pool) {
            delete object;
            return;
        }
        object->~btCollisionObject();
        pool->Give(object);
    }
};
using ObjectPtr = std::unique_ptr<btCollisionObject, ObjectDeleter>;

struct ColliderState {
    // Read by every sync: kept together at the front.
    bool attached = false;
    bool hasShape = false;
    int layer = 0;
    Rigidbody* body = nullptr;  // attached body
    // Own Bullet object of a static collider or of a trigger attached to a body.
    ObjectPtr object;
    std::uintptr_t chain = 0;
    Vector3 builtScale;
    // What the last sync saw: the world pose (static) or the pose in the body object's space (attached).
    Pose pose;

    PhysicsWorld* world = nullptr;
    int worldIndex = -1;
    int awakeIndex = -1;  // in the world's awake list, -1 when not in it
    int childIndex = -1;  // in the body's compound, -1 when not in it
    int pairCount = 0;
    bool warnedConcave = false;
    ShapeBuild build;
    ObjectInfo info;
};

struct BodyState {
    PhysicsWorld* world = nullptr;
    int worldIndex = -1;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    bool inBulletWorld = false;
    // Attached colliders: solid ones are children of the compound, triggers have their own objects.
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    std::vector<Collider*> children;  // the compound's children, in its order
    bool rebuildPending = false;
    // The object's pose as last written or seen; a different transform pose is a teleport.
    Pose lastWritten;
    // Object poses after the last two steps, for interpolation.
    Pose previous, current;
    Vector3 centerOfMass;
    bool autoCenterOfMass = true;
    Vector3 manualCenterOfMass;
    // The script set the body's pose: write it to the transform after the next step.
    bool poseSetByScript = false;
    Vector3 preStepVelocity;
};

// One callback to deliver, for both colliders.
struct ContactEvent {
    enum class Phase { Enter, Stay, Exit };
    Phase phase;
    bool trigger;
    Ref<Collider> a, b;
    // Collision data as seen from a; b's view is derived from it.
    Collision fromA;
    // Enter and Stay are delivered only while the pair is still tracked by this world.
    PhysicsWorld* world = nullptr;
    std::pair<int, int> key;
    // The bodies of a and b when the event was made.
    Ref<Rigidbody> bodyA, bodyB;
};

// A ray prepared for casting.
struct RayQuery {
    btVector3 from;
    btVector3 direction;  // unit length
    float maxDistance;
    std::uint32_t layerMask;
    bool hitTriggers;
    bool all;                               // every collider, else the nearest only
    const Rigidbody* ignoreBody = nullptr;  // its colliders are passed through
};

// Layers of the collision matrix; a layer outside 0..31 counts as layer 0.
inline std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 1u;
}
bool LayersCollide(std::uint32_t layersA, std::uint32_t layersB);
// Whether two colliders can touch: in layers that collide, not on the same body, and with a body
// on at least one side (a non-kinematic one unless a trigger is involved).
bool CollidersMayTouch(const Collider& a, const Collider& b);
bool QueriesHitTriggers();

// What physics keeps for a run: the settings every world follows, the worlds of the loaded scenes
// and the batched raycasts still reading them.
struct PhysicsState : Facility {
    PhysicsState();
    ~PhysicsState() override;

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    // collides[l] holds the layers that layer l collides with.
    std::array<std::uint32_t, 32> collides;

    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
    std::vector<JobHandle> queries;
};
inline PhysicsState& Shared() {
    return Runtime::Current().Get<PhysicsState>();
}

// Reaches the Bullet side of the components.
struct Access {
    static ColliderState& Of(const Collider& c) { return *c.state_; }
    static BodyState& Of(const Rigidbody& rb) { return *rb.state_; }
};
inline ColliderState& St(const Collider& c) {
    return Access::Of(c);
}
inline BodyState& St(const Rigidbody& rb) {
    return Access::Of(rb);
}
// What a Bullet collision object stands for; none for an object of another facility.
inline ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}

inline btTransform Offset(Vector3 v) {
    return btTransform(btQuaternion::getIdentity(), ToBt(v));
}

// Where a collider's shape sits relative to the object its pose is given in.
inline btTransform ShapeTransform(const ColliderState& s, Vector3 bodyScale) {
    return ToBt(Vector3::Scale(bodyScale, s.pose.position), s.pose.rotation) * Offset(s.build.offset);
}

// The pose a collider has now: in the world, or in its body object's space; and its lossy scale.
inline Pose CurrentPose(const Transform& t, const Rigidbody* body, Vector3& lossyScale) {
    if (!body) {
        Pose p = ComposePose(t);
        lossyScale = p.scale;
        return p;
    }
    Pose p = ComposePose(t, &body->transform());
    lossyScale = Vector3::Scale(St(*body).lastWritten.scale, p.scale);
    return p;
}

// Where a body's object is: its Bullet body sits at the centre of mass.
inline btTransform ObjectTransform(const Rigidbody& rb) {
    const BodyState& bs = St(rb);
    return bs.body->getWorldTransform() * Offset(-bs.centerOfMass);
}

// Checks and normalises a ray; false for a ray that cannot hit anything.
bool PrepareCommandRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                       QueryTriggerInteraction triggers, bool all, RayQuery& q);

}  // namespace engine::physics_detail
