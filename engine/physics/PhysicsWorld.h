#pragma once
// The physics world of one loaded scene, on Bullet: its colliders and bodies, the fixed step that
// simulates them, and the contacts it reports. Colliders and bodies join the world of their object's
// scene by themselves; an object moved to another scene moves to that scene's world at the next
// sync, and the world of an unloaded scene is dropped at the next fixed step.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class GameObject;
class JobHandle;
class Rigidbody;
class Scene;
class Transform;
namespace physics_detail {
class BodyPool;
struct ColliderState;
struct ContactEvent;
struct RayQuery;
}  // namespace physics_detail

class PhysicsWorld {
public:
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a loaded scene, made on first use.
    static PhysicsWorld& Of(Scene& scene);
    // The world of a scene, or none when it has none yet.
    static PhysicsWorld* Find(const Scene& scene);
    // Every world, in the order they were made.
    static std::vector<PhysicsWorld*> All();

    int sceneHandle() const { return sceneHandle_; }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    // Colliders and bodies touching or overlapping now (after the last step).
    int contactPairCount() const { return static_cast<int>(pairs_.size()); }

    // The Bullet world, for engine facilities built on Bullet: a raycast vehicle adds itself here
    // with a btDefaultVehicleRaycaster over this world and a chassis from Rigidbody::body().
    btDiscreteDynamicsWorld& dynamicsWorld() const { return *world_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Physics;
    friend struct RaycastCommand;
    // A collider of this world, with what each sync reads of it.
    struct Member {
        Collider* collider;
        physics_detail::ColliderState* state;
        Transform* transform;
        const GameObject* object;
        // A static collider the last sync found in place watches its transform and sleeps: syncs
        // look at it again only once the transform or an ancestor changed (or its layer or scene).
        bool asleep = false;
    };
    // The next sync looks at this collider whatever its transform did.
    void Unsee(physics_detail::ColliderState& s);
    // A static collider found in place: syncs pass it by until its transform changes.
    void Sleep(Member& m);
    struct Pair {
        Collider* a;  // the lower instance id
        Collider* b;
        bool trigger;
    };
    using PairKey = std::pair<int, int>;

    explicit PhysicsWorld(int sceneHandle);

    // Membership, called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool raiseExits);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb, bool reattachColliders);
    void BodyChanged(Rigidbody& rb);

    // Attachment of a collider: to its nearest body, else as a static object.
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Reattach(Collider& c);
    Rigidbody* NearestBody(const Collider& c) const;
    void BuildStaticObject(Collider& c);
    void BuildTriggerObject(Collider& c);
    void PlaceTriggers(Rigidbody& rb);
    void RebuildBody(Rigidbody& rb);
    void RebuildPendingBodies();
    void RefreshPairs(btCollisionObject& object);
    void RefreshAllPairs();

    // The fixed step.
    void Sync();
    void Simulate(float dt);
    void WriteBack();
    void GatherContacts(std::vector<physics_detail::ContactEvent>& events);
    void EndPairsOf(Collider& c, std::vector<physics_detail::ContactEvent>& events);

    // Casts one ray into this world; thread-safe while nothing changes the world.
    void CastRay(const physics_detail::RayQuery& query, std::vector<RaycastHit>& hits) const;
    bool WorldBounds(Vector3& min, Vector3& max) const;

    // Shared by every world.
    static void StepAll(float dt);
    static void SyncAll();
    static void DropUnloadedWorlds();
    static void Deliver(std::vector<physics_detail::ContactEvent>& events);
    static bool CastAll(const physics_detail::RayQuery& query, std::vector<RaycastHit>& hits);
    // Batched raycasts read the worlds from worker threads: anything that changes a world waits for
    // them first.
    static void WaitForQueries();
    static void TrackQuery(const JobHandle& handle);

    int sceneHandle_;
    // Where the static colliders' rigid bodies live; shared with their deleters.
    std::shared_ptr<physics_detail::BodyPool> staticBodies_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Member> colliders_;
    // The colliders the next sync looks at: those on bodies, and the static ones not asleep.
    std::vector<Collider*> awake_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> pendingRebuild_;
    std::map<PairKey, Pair> pairs_;
    bool refreshPairs_ = false;
    int optimizedLeaves_ = 0;
};

}  // namespace engine
