#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/JobHandle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {
using namespace physics_detail;

namespace {
// Colliders this close count as touching (triggers only once they overlap).
constexpr float kContactOffset = 0.01f;
// Filtering is ours (the overlap filter below); Bullet's own group test lets everything through.
constexpr int kGroup = 1;
constexpr int kMask = -1;

PhysicsState& R() {
    return Shared();
}

ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}

std::uint32_t LayersOf(const ObjectInfo& info) {
    if (info.kind != ObjectInfo::Kind::Body) return LayerBit(St(*info.collider).layer);
    std::uint32_t bits = 0;
    for (Collider* c : St(*info.body).children) bits |= LayerBit(St(*c).layer);
    return bits;
}

bool IsTriggerObject(const ObjectInfo& info) {
    return info.kind != ObjectInfo::Kind::Body && info.collider->isTrigger();
}

bool ObjectsMayTouch(const ObjectInfo& a, const ObjectInfo& b) {
    if (a.body && a.body == b.body) return false;
    if (IsTriggerObject(a) || IsTriggerObject(b)) {
        if (!a.body && !b.body) return false;
    } else {
        bool dynamicA = a.kind == ObjectInfo::Kind::Body && !a.body->isKinematic();
        bool dynamicB = b.kind == ObjectInfo::Kind::Body && !b.body->isKinematic();
        if (!dynamicA && !dynamicB) return false;
    }
    return LayersCollide(LayersOf(a), LayersOf(b));
}

struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        ObjectInfo* a = InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        ObjectInfo* b = InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a && b) return ObjectsMayTouch(*a, *b);
        // Objects of other facilities: Bullet's usual group test.
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
};

// Pairs found earlier may stop being allowed (a body turned kinematic): they are skipped and their
// contacts dropped, so that nothing pushes them apart.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    ObjectInfo* a = InfoOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    ObjectInfo* b = InfoOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (a && b && !ObjectsMayTouch(*a, *b)) {
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Children of a body may sit on different layers: each child pair follows the matrix.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return LayersCollide(LayerBit(St(*c0).layer), LayerBit(St(*c1).layer));
}

btTransform Offset(Vector3 v) {
    return btTransform(btQuaternion::getIdentity(), ToBt(v));
}

// Where a collider's shape sits relative to the object its pose is given in.
btTransform ShapeTransform(const ColliderState& s, Vector3 bodyScale) {
    return ToBt(Vector3::Scale(bodyScale, s.pose.position), s.pose.rotation) * Offset(s.build.offset);
}

// The pose a collider has now: in the world, or in its body object's space; and its lossy scale.
Pose CurrentPose(const Transform& t, const Rigidbody* body, Vector3& lossyScale) {
    if (!body) {
        Pose p = ComposePose(t);
        lossyScale = p.scale;
        return p;
    }
    Pose p = ComposePose(t, &body->transform());
    lossyScale = Vector3::Scale(St(*body).lastWritten.scale, p.scale);
    return p;
}

btTransform ObjectTransform(const Rigidbody& rb) {
    const BodyState& bs = St(rb);
    return bs.body->getWorldTransform() * Offset(-bs.centerOfMass);
}

bool Awake(const Collider& c) {
    Rigidbody* rb = St(c).body;
    return rb && St(*rb).body->isActive();
}

Vector3 VelocityOf(const Collider& c) {
    Rigidbody* rb = St(c).body;
    return rb ? St(*rb).preStepVelocity : Vector3{};
}

void EraseFrom(std::vector<Collider*>& list, Collider* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

}  // namespace

namespace physics_detail {
Pose ComposePose(const Transform& t, const Transform* stop) {
    if (&t == stop) return Pose{};
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a && a != stop; a = a->parent()) {
        p.position = a->localRotation() * Vector3::Scale(p.position, a->localScale()) + a->localPosition();
        p.rotation = a->localRotation() * p.rotation;
        p.scale = Vector3::Scale(p.scale, a->localScale());
    }
    return p;
}

std::uintptr_t ChainOf(const Transform& t) {
    std::uintptr_t h = 0;
    for (const Transform* a = &t; a; a = a->parent())
        h = (h * 1000003u) ^ reinterpret_cast<std::uintptr_t>(a);
    return h;
}

bool CollidersMayTouch(const Collider& a, const Collider& b) {
    Rigidbody* ba = St(a).body;
    Rigidbody* bb = St(b).body;
    if (ba && ba == bb) return false;
    if (a.isTrigger() || b.isTrigger()) {
        if (!ba && !bb) return false;
    } else if (!(ba && !ba->isKinematic()) && !(bb && !bb->isKinematic())) {
        return false;
    }
    return LayersCollide(LayerBit(St(a).layer), LayerBit(St(b).layer));
}
}  // namespace physics_detail

// ---- Worlds -------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(int sceneHandle) : sceneHandle_(sceneHandle) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    filter_ = std::make_unique<OverlapFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(Physics::gravity()));
    // Static objects sleep; only what moves has its bounds refreshed each step.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (Member& m : colliders_) {
        ColliderState& s = *m.state;
        if (s.object) world_->removeCollisionObject(s.object.get());
        s.object.reset();
        s.body = nullptr;
        s.childIndex = -1;
        s.attached = false;
        s.world = nullptr;
        s.worldIndex = -1;
        s.pairCount = 0;
    }
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = St(*rb);
        if (bs.inBulletWorld) world_->removeRigidBody(bs.body.get());
        bs.inBulletWorld = false;
        while (bs.compound->getNumChildShapes() > 0)
            bs.compound->removeChildShapeByIndex(bs.compound->getNumChildShapes() - 1);
        bs.solids.clear();
        bs.triggers.clear();
        bs.children.clear();
        bs.rebuildPending = false;
        bs.world = nullptr;
        bs.worldIndex = -1;
    }
}

namespace physics_detail {
PhysicsState::PhysicsState() {
    collides.fill(~0u);
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
}

PhysicsState::~PhysicsState() {
    for (auto& h : queries) h.Complete();
    worlds.clear();
}
}  // namespace physics_detail

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* w = Find(scene)) return *w;
    WaitForQueries();
    R().worlds.push_back(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(scene.handle())));
    return *R().worlds.back();
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    for (auto& w : R().worlds)
        if (w->sceneHandle_ == scene.handle()) return w.get();
    return nullptr;
}

std::vector<PhysicsWorld*> PhysicsWorld::All() {
    std::vector<PhysicsWorld*> out;
    for (auto& w : R().worlds) out.push_back(w.get());
    return out;
}

void PhysicsWorld::DropUnloadedWorlds() {
    std::set<int> loaded;
    for (Scene* s : SceneManager::AllScenes()) loaded.insert(s->handle());
    auto& worlds = R().worlds;
    std::erase_if(worlds,
                  [&](const std::unique_ptr<PhysicsWorld>& w) { return !loaded.count(w->sceneHandle_); });
}

void PhysicsWorld::WaitForQueries() {
    auto& q = R().queries;
    if (q.empty()) return;
    auto pending = std::move(q);
    q.clear();
    for (auto& h : pending) h.Complete();
}

void PhysicsWorld::TrackQuery(const JobHandle& handle) {
    auto& q = R().queries;
    std::erase_if(q, [](const JobHandle& h) { return h.IsCompleted(); });
    q.push_back(handle);
}

// ---- Membership ---------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    WaitForQueries();
    ColliderState& s = St(c);
    s.world = this;
    s.worldIndex = static_cast<int>(colliders_.size());
    colliders_.push_back({&c, &s, &c.transform(), &c.gameObject()});
    Attach(c);
    RebuildPendingBodies();
}

void PhysicsWorld::RemoveCollider(Collider& c, bool raiseExits) {
    WaitForQueries();
    ColliderState& s = St(c);
    if (s.world != this) return;
    std::vector<ContactEvent> events;
    EndPairsOf(c, events);
    Detach(c);
    auto index = static_cast<size_t>(s.worldIndex);
    colliders_[index] = colliders_.back();
    colliders_[index].state->worldIndex = static_cast<int>(index);
    colliders_.pop_back();
    s.world = nullptr;
    s.worldIndex = -1;
    RebuildPendingBodies();
    if (raiseExits) Deliver(events);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    WaitForQueries();
    Reattach(c);
    RebuildPendingBodies();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    WaitForQueries();
    BodyState& bs = St(rb);
    bs.world = this;
    bs.worldIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    Pose p = ComposePose(rb.transform());
    bs.lastWritten = p;
    bs.previous = bs.current = p;
    bs.poseSetByScript = false;
    bs.info = {ObjectInfo::Kind::Body, nullptr, &rb};
    bs.body->setUserPointer(&bs.info);
    btTransform start = ToBt(p.position, p.rotation) * Offset(bs.centerOfMass);
    bs.body->setWorldTransform(start);
    bs.body->setInterpolationWorldTransform(start);
    // Colliders below that now move with this body.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        ColliderState& s = St(*c);
        if (s.world == this && s.attached && NearestBody(*c) != s.body) Reattach(*c);
    }
    RebuildBody(rb);
    bs.body->setInterpolationWorldTransform(bs.body->getWorldTransform());
    RebuildPendingBodies();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool reattachColliders) {
    WaitForQueries();
    BodyState& bs = St(rb);
    if (bs.world != this) return;
    if (bs.inBulletWorld) world_->removeRigidBody(bs.body.get());
    bs.inBulletWorld = false;
    while (bs.compound->getNumChildShapes() > 0)
        bs.compound->removeChildShapeByIndex(bs.compound->getNumChildShapes() - 1);
    std::vector<Collider*> attached = bs.solids;
    attached.insert(attached.end(), bs.triggers.begin(), bs.triggers.end());
    bs.solids.clear();
    bs.triggers.clear();
    bs.children.clear();
    for (Collider* c : attached) {
        ColliderState& s = St(*c);
        if (s.object) world_->removeCollisionObject(s.object.get());
        s.object.reset();
        s.body = nullptr;
        s.childIndex = -1;
        s.attached = false;
    }
    auto index = static_cast<size_t>(bs.worldIndex);
    Rigidbody* last = bodies_.back();
    bodies_[index] = last;
    St(*last).worldIndex = static_cast<int>(index);
    bodies_.pop_back();
    std::erase(pendingRebuild_, &rb);
    bs.rebuildPending = false;
    bs.world = nullptr;
    bs.worldIndex = -1;
    if (reattachColliders) {
        // The rest of the object may be going away: its colliders then leave by themselves.
        for (Collider* c : attached) {
            ColliderState& s = St(*c);
            if (s.world == this && c->gameObject().activeInHierarchy() && c->enabled() &&
                !c->markedForDestroy())
                Attach(*c);
        }
    }
    RebuildPendingBodies();
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    WaitForQueries();
    RebuildBody(rb);
    RebuildPendingBodies();
}

// ---- Attachment ---------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::NearestBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && St(*rb).world == this) return rb;
    return nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
    ColliderState& s = St(c);
    Rigidbody* rb = NearestBody(c);
    s.body = rb;
    s.childIndex = -1;
    s.attached = true;
    s.chain = ChainOf(c.transform());
    s.layer = c.gameObject().layer();
    Vector3 lossy;
    s.pose = CurrentPose(c.transform(), rb, lossy);
    s.builtScale = lossy;
    s.build = ShapeBuild{};
    s.hasShape = c.BuildShape(lossy, s.build) && s.build.shape;
    if (s.hasShape) s.build.shape->setUserPointer(&c);
    if (rb) {
        BodyState& bs = St(*rb);
        if (c.isTrigger()) {
            bs.triggers.push_back(&c);
            if (s.hasShape) BuildTriggerObject(c);
        } else {
            bs.solids.push_back(&c);
            if (!bs.rebuildPending) {
                bs.rebuildPending = true;
                pendingRebuild_.push_back(rb);
            }
        }
    } else if (s.hasShape) {
        BuildStaticObject(c);
    }
}

void PhysicsWorld::Detach(Collider& c) {
    ColliderState& s = St(c);
    if (s.object) world_->removeCollisionObject(s.object.get());
    s.object.reset();
    if (Rigidbody* rb = s.body) {
        BodyState& bs = St(*rb);
        EraseFrom(bs.triggers, &c);
        if (std::find(bs.solids.begin(), bs.solids.end(), &c) != bs.solids.end()) {
            EraseFrom(bs.solids, &c);
            // The compound still holds this collider's shape: take it out before the shape goes.
            if (s.childIndex >= 0) RebuildBody(*rb);
        }
    }
    s.body = nullptr;
    s.childIndex = -1;
    s.attached = false;
    s.build = ShapeBuild{};
    s.hasShape = false;
}

void PhysicsWorld::Reattach(Collider& c) {
    Detach(c);
    Attach(c);
}

void PhysicsWorld::BuildStaticObject(Collider& c) {
    ColliderState& s = St(c);
    // A static rigid body rather than a bare collision object: Bullet's vehicle ray caster and its
    // wheel friction only work against rigid bodies.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.build.shape.get());
    info.m_startWorldTransform = ShapeTransform(s, Vector3::one());
    info.m_friction = kFriction;
    info.m_restitution = 0;
    auto object = std::make_unique<btRigidBody>(info);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    s.info = {ObjectInfo::Kind::Static, &c, nullptr};
    object->setUserPointer(&s.info);
    world_->addRigidBody(object.get(), kGroup, kMask);
    object->forceActivationState(ISLAND_SLEEPING);
    s.object = std::move(object);
}

void PhysicsWorld::BuildTriggerObject(Collider& c) {
    ColliderState& s = St(c);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.build.shape.get());
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    s.info = {ObjectInfo::Kind::AttachedTrigger, &c, s.body};
    object->setUserPointer(&s.info);
    object->setWorldTransform(ObjectTransform(*s.body) * ShapeTransform(s, St(*s.body).lastWritten.scale));
    world_->addCollisionObject(object.get(), kGroup, kMask);
    object->forceActivationState(DISABLE_DEACTIVATION);
    s.object = std::move(object);
}

void PhysicsWorld::PlaceTriggers(Rigidbody& rb) {
    BodyState& bs = St(rb);
    if (bs.triggers.empty()) return;
    btTransform objectXf = ObjectTransform(rb);
    for (Collider* c : bs.triggers) {
        ColliderState& s = St(*c);
        if (!s.object) continue;
        s.object->setWorldTransform(objectXf * ShapeTransform(s, bs.lastWritten.scale));
        world_->updateSingleAabb(s.object.get());
    }
}

void PhysicsWorld::RebuildPendingBodies() {
    while (!pendingRebuild_.empty()) {
        Rigidbody* rb = pendingRebuild_.back();
        pendingRebuild_.pop_back();
        if (St(*rb).rebuildPending) RebuildBody(*rb);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    BodyState& bs = St(rb);
    bs.rebuildPending = false;
    btRigidBody& body = *bs.body;
    btTransform objectXf = ObjectTransform(rb);
    if (bs.inBulletWorld) world_->removeRigidBody(&body);
    bs.inBulletWorld = false;

    while (bs.compound->getNumChildShapes() > 0)
        bs.compound->removeChildShapeByIndex(bs.compound->getNumChildShapes() - 1);
    bs.children.clear();
    Vector3 bodyScale = bs.lastWritten.scale;
    std::vector<Collider*> included;
    for (Collider* c : bs.solids) {
        ColliderState& s = St(*c);
        s.childIndex = -1;
        if (!s.hasShape) continue;
        if (s.build.concave && !rb.isKinematic()) {
            if (!s.warnedConcave)
                Log::Error(
                    "MeshCollider on " + c->name() +
                    ": a non-convex mesh cannot move with a non-kinematic Rigidbody; set it convex or make "
                    "the body kinematic");
            s.warnedConcave = true;
            continue;
        }
        included.push_back(c);
    }
    if (bs.autoCenterOfMass) {
        Vector3 sum;
        float volume = 0;
        for (Collider* c : included) {
            ColliderState& s = St(*c);
            btVector3 centre = ShapeTransform(s, bodyScale).getOrigin();
            float v = std::max(s.build.volume, 1e-9f);
            sum += FromBt(centre) * v;
            volume += v;
        }
        bs.centerOfMass = volume > 0 ? sum / volume : Vector3{};
    } else {
        bs.centerOfMass = bs.manualCenterOfMass;
    }
    for (Collider* c : included) {
        ColliderState& s = St(*c);
        s.childIndex = static_cast<int>(bs.children.size());
        bs.children.push_back(c);
        bs.compound->addChildShape(Offset(-bs.centerOfMass) * ShapeTransform(s, bodyScale),
                                   s.build.shape.get());
    }
    bs.compound->recalculateLocalAabb();

    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(1, 1, 1);
        if (!bs.children.empty()) bs.compound->calculateLocalInertia(rb.mass(), inertia);
        body.setMassProps(rb.mass(), inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    btTransform bodyXf = objectXf * Offset(bs.centerOfMass);
    body.setWorldTransform(bodyXf);
    body.setInterpolationWorldTransform(bodyXf);
    world_->addRigidBody(&body, kGroup, kMask);
    bs.inBulletWorld = true;
    PlaceTriggers(rb);
}

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
    // A new proxy looks for its overlaps afresh, through the filter as it stands now.
    int state = object.getActivationState();
    world_->removeCollisionObject(&object);
    if (auto* body = btRigidBody::upcast(&object))
        world_->addRigidBody(body, kGroup, kMask);
    else
        world_->addCollisionObject(&object, kGroup, kMask);
    object.forceActivationState(state);
}

void PhysicsWorld::RefreshAllPairs() {
    for (Rigidbody* rb : bodies_) {
        RebuildBody(*rb);
        for (Collider* c : St(*rb).triggers)
            if (St(*c).object) RefreshPairs(*St(*c).object);
    }
}

// ---- The fixed step -----------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (refreshPairs_) {
        refreshPairs_ = false;
        RefreshAllPairs();
    }
    std::vector<Rigidbody*> movingBodies;
    std::vector<Collider*> movingColliders;
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = St(*rb);
        if (rb->gameObject().scene().handle() != sceneHandle_) {
            movingBodies.push_back(rb);
            continue;
        }
        Pose p = ComposePose(rb->transform());
        if (p == bs.lastWritten) continue;
        // The transform was set: the body goes there.
        bool rescaled = p.scale != bs.lastWritten.scale;
        bs.lastWritten = p;
        btTransform bodyXf = ToBt(p.position, p.rotation) * Offset(bs.centerOfMass);
        bs.body->setWorldTransform(bodyXf);
        if (!rb->isKinematic()) {
            bs.body->setInterpolationWorldTransform(bodyXf);
            bs.previous = bs.current = p;
            bs.body->activate(true);
        }
        if (bs.inBulletWorld) world_->updateSingleAabb(bs.body.get());
        if (rescaled) {
            for (Collider* c : bs.solids) St(*c).builtScale = Vector3{};  // rebuilt below
            for (Collider* c : bs.triggers) St(*c).builtScale = Vector3{};
        }
    }
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
        // Colliders lie all over memory: fetch the ones a few places ahead while this one is read.
        if (i + 8 < count) {
            const Member& ahead = colliders_[i + 8];
            __builtin_prefetch(ahead.state);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.state) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 128);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.object) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.object) + 128);
        }
        const Member& m = colliders_[i];
        Collider* c = m.collider;
        ColliderState& s = *m.state;
        if (m.object->scene().handle() != sceneHandle_) {
            movingColliders.push_back(c);
            continue;
        }
        if (!s.attached) {
            Attach(*c);
            continue;
        }
        if (ChainOf(*m.transform) != s.chain) {
            Reattach(*c);
            continue;
        }
        Vector3 lossy;
        Pose p = CurrentPose(*m.transform, s.body, lossy);
        if (lossy != s.builtScale) {
            Reattach(*c);
            continue;
        }
        int layer = m.object->layer();
        if (layer != s.layer) {
            s.layer = layer;
            if (s.object)
                RefreshPairs(*s.object);
            else if (s.body && !St(*s.body).rebuildPending) {
                St(*s.body).rebuildPending = true;
                pendingRebuild_.push_back(s.body);
            }
        }
        if (p == s.pose) continue;
        s.pose = p;
        if (!s.body) {
            if (s.object) {
                s.object->setWorldTransform(ShapeTransform(s, Vector3::one()));
                world_->updateSingleAabb(s.object.get());
            }
        } else if (!c->isTrigger() && !St(*s.body).rebuildPending) {
            St(*s.body).rebuildPending = true;
            pendingRebuild_.push_back(s.body);
        }
    }
    RebuildPendingBodies();
    for (Rigidbody* rb : bodies_) PlaceTriggers(*rb);

    // Objects moved to another scene move to that scene's world.
    for (Rigidbody* rb : movingBodies) RemoveBody(*rb, false);
    for (Collider* c : movingColliders) RemoveCollider(*c, true);
    for (Collider* c : movingColliders)
        if (c->isActiveAndEnabled() && !St(*c).world) Of(c->gameObject().scene()).AddCollider(*c);
    for (Rigidbody* rb : movingBodies)
        if (rb->isActiveAndEnabled() && !St(*rb).world) Of(rb->gameObject().scene()).AddBody(*rb);
}

void PhysicsWorld::Simulate(float dt) {
    for (Rigidbody* rb : bodies_) St(*rb).preStepVelocity = FromBt(St(*rb).body->getLinearVelocity());
    world_->stepSimulation(dt, 0, dt);
    // Static objects settle into the broadphase's tree one by one, which leaves it lopsided after a
    // scene is built: rebuild it whole once it has grown or shrunk by a tenth, for fast raycasts.
    auto* bp = static_cast<btDbvtBroadphase*>(broadphase_.get());
    int leaves = bp->m_sets[btDbvtBroadphase::FIXED_SET].m_leaves;
    if (std::abs(leaves - optimizedLeaves_) > std::max(64, optimizedLeaves_ / 10)) {
        bp->optimize();
        optimizedLeaves_ = leaves;
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = St(*rb);
        bool moving = !rb->isKinematic() && bs.body->isActive();
        if (!moving && !bs.poseSetByScript) {
            if (!(bs.previous == bs.current) && rb->interpolation() == RigidbodyInterpolation::Interpolate) {
                // Come to rest: the transform shows where the body stopped, not a step behind.
                rb->transform().SetPosition(bs.current.position);
                rb->transform().SetRotation(bs.current.rotation);
                bs.lastWritten = ComposePose(rb->transform());
            }
            bs.previous = bs.current;
            continue;
        }
        bs.poseSetByScript = false;
        btTransform xf = ObjectTransform(*rb);
        Transform& t = rb->transform();
        t.SetPosition(FromBt(xf.getOrigin()));
        t.SetRotation(FromBt(xf.getRotation()));
        Pose p = ComposePose(t);
        bs.lastWritten = p;
        bs.previous = bs.current;
        bs.current = p;
        PlaceTriggers(*rb);
    }
}

namespace {
Collider* Resolve(const ObjectInfo& info, int partId, int index) {
    if (info.kind != ObjectInfo::Kind::Body) return info.collider;
    auto& kids = St(*info.body).children;
    if (kids.empty()) return nullptr;
    if (kids.size() == 1) return kids.front();
    if (partId < 0 && index >= 0 && static_cast<size_t>(index) < kids.size())
        return kids[static_cast<size_t>(index)];
    // A point from a triangle mesh inside the body carries the triangle's index, not the child's.
    for (Collider* c : kids)
        if (St(*c).build.concave) return c;
    return nullptr;
}

struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;
    Vector3 impulse;
};

ContactEvent MakeEvent(ContactEvent::Phase phase, PhysicsWorld* world, std::pair<int, int> key, Collider& a,
                       Collider& b, bool trigger) {
    ContactEvent e;
    e.phase = phase;
    e.trigger = trigger;
    e.a = &a;
    e.b = &b;
    e.world = world;
    e.key = key;
    e.bodyA = St(a).body;
    e.bodyB = St(b).body;
    e.fromA.collider = &b;
    e.fromA.relativeVelocity = VelocityOf(b) - VelocityOf(a);
    return e;
}
}  // namespace

void PhysicsWorld::GatherContacts(std::vector<ContactEvent>& events) {
    std::map<PairKey, Touch> touching;
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        ObjectInfo* i0 = InfoOf(m->getBody0());
        ObjectInfo* i1 = InfoOf(m->getBody1());
        if (!i0 || !i1) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = Resolve(*i0, pt.m_partId0, pt.m_index0);
            Collider* c1 = Resolve(*i1, pt.m_partId1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->isTrigger() || c1->isTrigger();
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            if (!CollidersMayTouch(*c0, *c1)) continue;
            bool flip = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = flip ? c1 : c0;
            Collider* b = flip ? c0 : c1;
            Touch& t = touching[{a->GetInstanceID(), b->GetInstanceID()}];
            t.a = a;
            t.b = b;
            t.trigger = trigger;
            if (trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            btVector3 n = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            t.contacts.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                  FromBt(n), pt.getDistance(), a, b});
            t.impulse += FromBt(n * pt.getAppliedImpulse());
        }
    }
    for (auto& [key, t] : touching) {
        auto it = pairs_.find(key);
        if (it != pairs_.end() && it->second.trigger != t.trigger) {
            // A collider became a trigger (or stopped being one): the old contact ends first.
            events.push_back(MakeEvent(ContactEvent::Phase::Exit, this, key, *t.a, *t.b, it->second.trigger));
            pairs_.erase(it);
            it = pairs_.end();
        }
        ContactEvent::Phase phase = ContactEvent::Phase::Stay;
        if (it == pairs_.end()) {
            phase = ContactEvent::Phase::Enter;
            pairs_[key] = {t.a, t.b, t.trigger};
            ++St(*t.a).pairCount;
            ++St(*t.b).pairCount;
        } else if (!Awake(*t.a) && !Awake(*t.b)) {
            continue;  // resting bodies asleep: nothing new to tell
        }
        ContactEvent e = MakeEvent(phase, this, key, *t.a, *t.b, t.trigger);
        e.fromA.contacts = std::move(t.contacts);
        e.fromA.impulse = t.impulse;
        events.push_back(std::move(e));
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (touching.count(it->first)) {
            ++it;
            continue;
        }
        Pair& p = it->second;
        events.push_back(MakeEvent(ContactEvent::Phase::Exit, this, it->first, *p.a, *p.b, p.trigger));
        --St(*p.a).pairCount;
        --St(*p.b).pairCount;
        it = pairs_.erase(it);
    }
}

void PhysicsWorld::EndPairsOf(Collider& c, std::vector<ContactEvent>& events) {
    if (St(c).pairCount == 0) return;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.a != &c && p.b != &c) {
            ++it;
            continue;
        }
        ContactEvent e = MakeEvent(ContactEvent::Phase::Exit, this, it->first, *p.a, *p.b, p.trigger);
        // The pair ends outside a step: the velocities are the bodies' current ones.
        auto current = [](const Collider& x) {
            Rigidbody* rb = St(x).body;
            return rb ? FromBt(St(*rb).body->getLinearVelocity()) : Vector3{};
        };
        e.fromA.relativeVelocity = current(*p.b) - current(*p.a);
        events.push_back(std::move(e));
        --St(*p.a).pairCount;
        --St(*p.b).pairCount;
        it = pairs_.erase(it);
    }
}

namespace {
// Whether everything an event points to is still there: a callback may destroy any of it.
bool Intact(const ContactEvent& e) {
    return e.a.get() && e.b.get() && (!e.bodyA.wasSet() || e.bodyA.get()) &&
           (!e.bodyB.wasSet() || e.bodyB.get());
}

template <typename F>
void DeliverTo(const ContactEvent& e, Collider& c, const Ref<Rigidbody>& body, const char* what, F&& call) {
    if (!Intact(e)) return;
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(&c.gameObject())};
    if (Rigidbody* rb = body.get(); rb && &rb->gameObject() != &c.gameObject())
        targets.emplace_back(&rb->gameObject());
    for (auto& target : targets) {
        GameObject* go = target.get();
        // Objects switched off, being destroyed or in a scene being unloaded hear nothing.
        if (!go || !go->activeInHierarchy() || go->markedForDestroy() || !go->scene().isLoaded()) continue;
        std::vector<Ref<Component>> components;
        for (auto& up : go->components())
            if (!dynamic_cast<Transform*>(up.get())) components.emplace_back(up.get());
        for (auto& ref : components) {
            if (!Intact(e)) return;
            Component* comp = ref.get();
            if (!comp || !comp->awakened() || comp->markedForDestroy()) continue;
            World::SafeCall(*comp, what, [&] { call(*comp); });
        }
    }
}

Collision Flipped(const Collision& fromA, Collider& a, Rigidbody* bodyA) {
    Collision fromB;
    fromB.collider = &a;
    fromB.rigidbody = bodyA;
    fromB.relativeVelocity = -fromA.relativeVelocity;
    fromB.impulse = -fromA.impulse;
    fromB.contacts.reserve(fromA.contacts.size());
    for (const ContactPoint& p : fromA.contacts)
        fromB.contacts.push_back({p.point, -p.normal, p.separation, p.otherCollider, p.thisCollider});
    return fromB;
}
}  // namespace

void PhysicsWorld::Deliver(std::vector<ContactEvent>& events) {
    using Phase = ContactEvent::Phase;
    for (ContactEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.phase != Phase::Exit) {
            // An earlier callback may have ended the pair (or dropped the world).
            auto& worlds = R().worlds;
            bool live =
                std::any_of(worlds.begin(), worlds.end(), [&](auto& w) { return w.get() == e.world; });
            if (!live) continue;
            auto it = e.world->pairs_.find(e.key);
            if (it == e.world->pairs_.end() || it->second.a != a || it->second.b != b ||
                it->second.trigger != e.trigger)
                continue;
        }
        if (e.trigger) {
            switch (e.phase) {
                case Phase::Enter:
                    DeliverTo(e, *a, e.bodyA, "OnTriggerEnter", [b](Component& x) { x.OnTriggerEnter(*b); });
                    DeliverTo(e, *b, e.bodyB, "OnTriggerEnter", [a](Component& x) { x.OnTriggerEnter(*a); });
                    break;
                case Phase::Stay:
                    DeliverTo(e, *a, e.bodyA, "OnTriggerStay", [b](Component& x) { x.OnTriggerStay(*b); });
                    DeliverTo(e, *b, e.bodyB, "OnTriggerStay", [a](Component& x) { x.OnTriggerStay(*a); });
                    break;
                case Phase::Exit:
                    DeliverTo(e, *a, e.bodyA, "OnTriggerExit", [b](Component& x) { x.OnTriggerExit(*b); });
                    DeliverTo(e, *b, e.bodyB, "OnTriggerExit", [a](Component& x) { x.OnTriggerExit(*a); });
                    break;
            }
            continue;
        }
        e.fromA.rigidbody = e.bodyB.get();
        Collision fromB = Flipped(e.fromA, *a, e.bodyA.get());
        const Collision& fromA = e.fromA;
        switch (e.phase) {
            case Phase::Enter:
                DeliverTo(e, *a, e.bodyA, "OnCollisionEnter",
                          [&](Component& x) { x.OnCollisionEnter(fromA); });
                DeliverTo(e, *b, e.bodyB, "OnCollisionEnter",
                          [&](Component& x) { x.OnCollisionEnter(fromB); });
                break;
            case Phase::Stay:
                DeliverTo(e, *a, e.bodyA, "OnCollisionStay", [&](Component& x) { x.OnCollisionStay(fromA); });
                DeliverTo(e, *b, e.bodyB, "OnCollisionStay", [&](Component& x) { x.OnCollisionStay(fromB); });
                break;
            case Phase::Exit:
                DeliverTo(e, *a, e.bodyA, "OnCollisionExit", [&](Component& x) { x.OnCollisionExit(fromA); });
                DeliverTo(e, *b, e.bodyB, "OnCollisionExit", [&](Component& x) { x.OnCollisionExit(fromB); });
                break;
        }
    }
}

void PhysicsWorld::StepAll(float dt) {
    SyncAll();
    std::vector<PhysicsWorld*> worlds = All();
    for (PhysicsWorld* w : worlds) {
        w->Simulate(dt);
        w->WriteBack();
    }
    std::vector<ContactEvent> events;
    for (PhysicsWorld* w : worlds) w->GatherContacts(events);
    Deliver(events);
}

void PhysicsWorld::SyncAll() {
    WaitForQueries();
    // Syncing moves objects that changed scene to their new scene's world; what remains in the
    // world of an unloaded scene then goes with it.
    for (PhysicsWorld* w : All()) w->Sync();
    DropUnloadedWorlds();
}

// ---- Raycasts -----------------------------------------------------------------------------------

namespace {
struct ShapeRayResult : btCollisionWorld::RayResultCallback {
    btTransform frame;  // the frame of normals given in the shape's space
    btVector3 normal{0, 0, 0};
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A ray that starts inside a shape does not hit it.
        if (r.m_hitFraction <= 0 || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : frame.getBasis() * r.m_hitNormalLocal;
        hit = true;
        return r.m_hitFraction;
    }
};

// Rays against the primitive shapes, exactly: Bullet's convex cast rounds a box's corners by its
// margin and now and then misses a shape it grazes. Returns false for a miss, and for a ray that
// starts inside the shape. `handled` is false for shapes left to Bullet.
bool RaySphere(const btVector3& from, const btVector3& d, const btVector3& centre, btScalar r, btScalar& t) {
    btVector3 m = from - centre;
    btScalar a = d.length2(), b = m.dot(d), c = m.length2() - r * r;
    if (c <= 0 || a <= 0) return false;  // inside, or no ray
    btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - btSqrt(disc)) / a;
    return t > 0 && t <= 1;
}

bool RayPrimitive(const btCollisionShape* shape, const btTransform& xf, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal, bool& handled) {
    handled = true;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btTransform inv = xf.inverse();
            btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btScalar param = 1;
            btVector3 n;
            if (!btRayAabb(inv * from, inv * to, -he, he, param, n) || param <= 0) return false;
            fraction = param;
            normal = xf.getBasis() * -n;  // btRayAabb's normal points into the box
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            btVector3 d = to - from;
            btScalar t;
            if (!RaySphere(from, d, xf.getOrigin(), r, t)) return false;
            fraction = t;
            normal = (from + d * t - xf.getOrigin()).normalized();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            int k = capsule->getUpAxis(), i = (k + 1) % 3, j = (k + 2) % 3;
            btScalar r = capsule->getRadius(), h = capsule->getHalfHeight();
            btTransform inv = xf.inverse();
            btVector3 a = inv * from, d = inv * to - a;
            btVector3 closest(0, 0, 0);
            closest[k] = btClamped(a[k], -h, h);
            if ((a - closest).length2() <= r * r) return false;  // inside
            btScalar best = 2;
            btVector3 bestNormal;
            // The side of the cylinder between the caps.
            btScalar A = d[i] * d[i] + d[j] * d[j];
            if (A > 0) {
                btScalar B = a[i] * d[i] + a[j] * d[j], C = a[i] * a[i] + a[j] * a[j] - r * r;
                btScalar disc = B * B - A * C;
                if (disc >= 0) {
                    btScalar t = (-B - btSqrt(disc)) / A;
                    btScalar along = a[k] + t * d[k];
                    if (t > 0 && t <= 1 && along >= -h && along <= h) {
                        best = t;
                        bestNormal = a + d * t;
                        bestNormal[k] = 0;
                    }
                }
            }
            // The two half-spheres.
            for (btScalar end : {-h, h}) {
                btVector3 centre(0, 0, 0);
                centre[k] = end;
                btScalar t;
                if (RaySphere(a, d, centre, r, t) && t < best) {
                    best = t;
                    bestNormal = a + d * t - centre;
                }
            }
            if (best > 1) return false;
            fraction = best;
            normal = (xf.getBasis() * bestNormal).normalized();
            return true;
        }
        default:
            handled = false;
            return false;
    }
}

struct RayCollector : btDbvt::ICollide {
    const RayQuery* query = nullptr;
    btTransform from, to;
    float length = 0;
    btScalar best = 1;
    RaycastHit nearest;
    bool gotNearest = false;
    std::vector<RaycastHit>* all = nullptr;

    void Test(Collider* c, const btCollisionObject* object, const btCollisionShape* shape,
              const btTransform& xf) {
        if (!(query->layerMask & LayerBit(St(*c).layer))) return;
        if (c->isTrigger() && !query->hitTriggers) return;
        btScalar limit = query->all ? 1 : best;
        btScalar fraction = 1;
        btVector3 n;
        bool handled = false;
        bool got = RayPrimitive(shape, xf, from.getOrigin(), to.getOrigin(), fraction, n, handled);
        if (!handled) {
            ShapeRayResult result;
            result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                             btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            result.m_closestHitFraction = limit;
            result.frame = xf;
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), shape, xf,
                                            result);
            got = result.hit;
            fraction = result.m_closestHitFraction;
            n = result.normal;
        }
        if (!got || fraction > limit) return;
        RaycastHit hit;
        hit.distance = fraction * length;
        hit.point = FromBt(from.getOrigin() + query->direction * hit.distance);
        if (n.length2() > 0) n.normalize();
        hit.normal = FromBt(n);
        hit.collider = c;
        if (query->all) {
            all->push_back(hit);
        } else {
            best = fraction;
            nearest = hit;
            gotNearest = true;
        }
    }

    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        ObjectInfo* info = InfoOf(object);
        if (!info) return;
        if (info->kind != ObjectInfo::Kind::Body) {
            Test(info->collider, object, object->getCollisionShape(), object->getWorldTransform());
            return;
        }
        const BodyState& bs = St(*info->body);
        for (size_t i = 0; i < bs.children.size(); ++i) {
            int k = static_cast<int>(i);
            Test(bs.children[i], object, bs.compound->getChildShape(k),
                 object->getWorldTransform() * bs.compound->getChildTransform(k));
        }
    }
};
}  // namespace

bool PhysicsWorld::WorldBounds(Vector3& min, Vector3& max) const {
    auto* bp = static_cast<const btDbvtBroadphase*>(broadphase_.get());
    bool any = false;
    for (const btDbvt& set : bp->m_sets) {
        if (!set.m_root) continue;
        Vector3 lo = FromBt(set.m_root->volume.Mins()), hi = FromBt(set.m_root->volume.Maxs());
        if (!any) {
            min = lo;
            max = hi;
        } else {
            min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
            max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
        }
        any = true;
    }
    return any;
}

void PhysicsWorld::CastRay(const RayQuery& query, std::vector<RaycastHit>& hits) const {
    Vector3 min, max;
    if (!WorldBounds(min, max)) return;
    // Past the farthest corner of the world's bounds there is nothing to meet: the ray stops there,
    // which keeps long and endless rays precise.
    Vector3 origin = FromBt(query.from);
    Vector3 far{std::max(std::abs(min.x - origin.x), std::abs(max.x - origin.x)),
                std::max(std::abs(min.y - origin.y), std::abs(max.y - origin.y)),
                std::max(std::abs(min.z - origin.z), std::abs(max.z - origin.z))};
    float length = std::min(query.maxDistance, far.magnitude() + 1.0f);
    if (!(length > 0)) return;
    RayCollector collector;
    collector.query = &query;
    collector.length = length;
    collector.from = btTransform(btQuaternion::getIdentity(), query.from);
    collector.to = btTransform(btQuaternion::getIdentity(), query.from + query.direction * length);
    std::vector<RaycastHit> found;
    collector.all = &found;
    auto* bp = static_cast<const btDbvtBroadphase*>(broadphase_.get());
    for (const btDbvt& set : bp->m_sets)
        if (set.m_root)
            btDbvt::rayTest(set.m_root, collector.from.getOrigin(), collector.to.getOrigin(), collector);
    if (query.all)
        hits.insert(hits.end(), found.begin(), found.end());
    else if (collector.gotNearest)
        hits.push_back(collector.nearest);
}

bool PhysicsWorld::CastAll(const RayQuery& query, std::vector<RaycastHit>& hits) {
    hits.clear();
    for (auto& w : R().worlds) w->CastRay(query, hits);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    if (!query.all && hits.size() > 1) hits.resize(1);
    return !hits.empty();
}

}  // namespace engine
