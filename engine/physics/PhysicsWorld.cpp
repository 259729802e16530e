// Physics worlds: one per loaded scene, its colliders and bodies, and the fixed step that syncs
// them in, simulates and writes the poses back. Attachment and shapes, contacts and raycasts are in
// PhysicsAttachment.cpp, PhysicsContacts.cpp and PhysicsRaycasts.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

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
PhysicsState& R() {
    return Shared();
}

// A body answers for all its children at once, so this is a coarse test: one child on a colliding
// layer lets the whole pair through, and ChildShapesMayTouch then sorts out the single children. A
// body without children has no bits.
std::uint32_t LayersOf(const ObjectInfo& info) {
    if (info.kind != ObjectInfo::Kind::Body) return LayerBit(St(*info.collider).layer);
    std::uint32_t bits = 0;
    for (Collider* c : St(*info.body).children) bits |= LayerBit(St(*c).layer);
    return bits;
}

bool IsTriggerObject(const ObjectInfo& info) {
    return info.kind != ObjectInfo::Kind::Body && info.collider->isTrigger();
}

// Decides for whole Bullet objects. Parts of one body never meet. A trigger needs a body on at
// least one side, and a kinematic one will do; two solids need a body that is not kinematic. So a
// kinematic lift and a static floor form no pair, while the same lift and a static trigger do, if
// their layers allow it. CollidersMayTouch holds the same rules for single colliders, so change
// both together.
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

// Asked by Bullet when two bounds begin to overlap. A pair refused here is not stored, so a later
// change of layer or kind needs the object's pairs refreshed before they can meet.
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
        // A pair has no algorithm until it has first been processed, and then there are no
        // contacts to drop. Clearing empties the manifolds but leaves them with the algorithm,
        // which can fill them again if the pair is allowed later.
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
    // Shapes without a collider behind them are not filtered by layer.
    if (!c0 || !c1) return true;
    return LayersCollide(LayerBit(St(*c0).layer), LayerBit(St(*c1).layer));
}

}  // namespace

namespace physics_detail {
// Composes the pose from t upwards, up to but not including stop; without a stop it is the world
// pose. A local position of (1, 0, 0) under an unrotated parent at (10, 0, 0) with scale 2 gives 1
// * 2 + 10, so (12, 0, 0). Scales are multiplied by component, so the skew of a rotated child
// under an uneven scale is not represented.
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

// Hashes the addresses of t and all its ancestors, in order. Sync compares the result with the
// stored one to notice a new parent at any level, even when the pose stayed the same. The value
// means something only while the program runs.
std::uintptr_t ChainOf(const Transform& t) {
    std::uintptr_t h = 0;
    for (const Transform* a = &t; a; a = a->parent())
        h = (h * 1000003u) ^ reinterpret_cast<std::uintptr_t>(a);
    return h;
}

// The counterpart of ObjectsMayTouch for two single colliders: each is tested with its own layer
// instead of the combined layers of its body.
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

PhysicsWorld::PhysicsWorld(int sceneHandle)
    : sceneHandle_(sceneHandle), staticBodies_(std::make_shared<BodyPool>()) {
    // Each of these parts keeps plain pointers to the ones made before it, so the order matters
    // and they must all live as long as the Bullet world.
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    filter_ = std::make_unique<OverlapFilter>();
    // The pair cache only borrows the filter, so the world holds on to it in filter_.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(Physics::gravity()));
    // Static objects sleep; only what moves has its bounds refreshed each step.
    world_->setForceUpdateAllAabbs(false);
}

// Colliders and bodies outlive their world. Each is taken out of Bullet and its state reset to
// belonging nowhere, so that it can be added to another world later.
PhysicsWorld::~PhysicsWorld() {
    for (Member& m : colliders_) {
        ColliderState& s = *m.state;
        // The object must leave the Bullet world before it is destroyed, or Bullet would keep a
        // dangling pointer.
        if (s.object) world_->removeCollisionObject(s.object.get());
        s.object.reset();
        s.body = nullptr;
        s.childIndex = -1;
        s.attached = false;
        s.world = nullptr;
        s.worldIndex = -1;
        s.awakeIndex = -1;
        s.pairCount = 0;
    }
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = St(*rb);
        if (bs.inBulletWorld) world_->removeRigidBody(bs.body.get());
        bs.inBulletWorld = false;
        // Empties the compound from the end, so no remaining child changes its index. The compound
        // does not own its child shapes; they stay with their colliders.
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
    // Every layer collides with every other until told otherwise.
    collides.fill(~0u);
    // These hooks are global in Bullet and thus serve all worlds at once.
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
}

PhysicsState::~PhysicsState() {
    // Running query jobs read the worlds, so they must finish before the worlds are destroyed.
    for (auto& h : queries) h.Complete();
    worlds.clear();
}
}  // namespace physics_detail

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* w = Find(scene)) return *w;
    // Jobs walk the list of worlds, which may be reallocated by the push. The worlds themselves
    // stay where they are, so references returned earlier remain valid.
    WaitForQueries();
    R().worlds.push_back(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(scene.handle())));
    return *R().worlds.back();
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    for (auto& w : R().worlds)
        if (w->sceneHandle_ == scene.handle()) return w.get();
    return nullptr;
}

// Returns a copy of the list, so callers can loop over it while Of adds worlds. The pointers hold
// only until worlds are dropped.
std::vector<PhysicsWorld*> PhysicsWorld::All() {
    std::vector<PhysicsWorld*> out;
    for (auto& w : R().worlds) out.push_back(w.get());
    return out;
}

// Destroys worlds without waiting for queries itself; SyncAll has done so before it calls this.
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
    // The list is emptied before the first handle is completed, so a query tracked or another wait
    // begun meanwhile does not disturb this loop.
    auto pending = std::move(q);
    q.clear();
    for (auto& h : pending) h.Complete();
}

void PhysicsWorld::TrackQuery(const JobHandle& handle) {
    auto& q = R().queries;
    // Finished handles are dropped on each call, so the list holds little more than the queries
    // still running.
    std::erase_if(q, [](const JobHandle& h) { return h.IsCompleted(); });
    q.push_back(handle);
}

// ---- Membership ---------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    WaitForQueries();
    ColliderState& s = St(c);
    // The membership must be complete before Unsee and Attach, which work from the state. The
    // collider must not belong to a world yet, as its old entry would be left behind.
    s.world = this;
    s.worldIndex = static_cast<int>(colliders_.size());
    colliders_.push_back({&c, &s, &c.transform(), &c.gameObject()});
    Unsee(s);
    Attach(c);
    RebuildPendingBodies();
}

void PhysicsWorld::RemoveCollider(Collider& c, bool raiseExits) {
    WaitForQueries();
    ColliderState& s = St(c);
    if (s.world != this) return;
    std::vector<ContactEvent> events;
    // The ended pairs are collected while the collider is still attached, but delivered only at
    // the end, when lists and indices are consistent again and callbacks may change the world.
    EndPairsOf(c, events);
    Detach(c);
    auto index = static_cast<size_t>(s.worldIndex);
    if (colliders_[index].asleep) colliders_[index].transform->Unwatch();
    if (s.awakeIndex >= 0) {
        auto at = static_cast<size_t>(s.awakeIndex);
        // Removes by moving the last entry into the gap, so its stored index must follow. If the
        // collider is itself the last, it briefly gets its own index back, which the reset below
        // then overwrites.
        awake_[at] = awake_.back();
        St(*awake_[at]).awakeIndex = static_cast<int>(at);
        awake_.pop_back();
        s.awakeIndex = -1;
    }
    // The same exchange with the last entry: removing index 1 of 4 moves entry 3 to index 1. The
    // order of colliders_ therefore means nothing.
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
    // Recorded as already written, so that the next Sync does not take the starting pose for a
    // move by a script.
    bs.lastWritten = p;
    bs.previous = bs.current = p;
    bs.poseSetByScript = false;
    bs.info = {ObjectInfo::Kind::Body, nullptr, &rb};
    // Bullet keeps this address, so the body's state must stay in place while the body is in use.
    bs.body->setUserPointer(&bs.info);
    // Bullet places a body by its centre of mass, the transform by its origin; the offset leads
    // from one to the other.
    btTransform start = ToBt(p.position, p.rotation) * Offset(bs.centerOfMass);
    bs.body->setWorldTransform(start);
    bs.body->setInterpolationWorldTransform(start);
    // Colliders below that now move with this body.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        ColliderState& s = St(*c);
        // Only colliders whose nearest body has changed are attached anew. Those below a nested
        // body keep that one.
        if (s.world == this && s.attached && NearestBody(*c) != s.body) Reattach(*c);
    }
    RebuildBody(rb);
    // Copied again in case the rebuild changed the world transform; otherwise the body would seem
    // to have moved between the two.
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
    // The lists are copied before they are cleared, because the colliders are needed twice: to
    // detach them now and perhaps to attach them again below.
    std::vector<Collider*> attached = bs.solids;
    attached.insert(attached.end(), bs.triggers.begin(), bs.triggers.end());
    bs.solids.clear();
    bs.triggers.clear();
    bs.children.clear();
    for (Collider* c : attached) {
        ColliderState& s = St(*c);
        // Solid children are part of the compound; only colliders with a collision object of their
        // own have one to remove.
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
    // A rebuild still waiting must not reach a body that has left this world.
    std::erase(pendingRebuild_, &rb);
    bs.rebuildPending = false;
    bs.world = nullptr;
    bs.worldIndex = -1;
    // Sync passes false when the body moves to another scene: its colliders change worlds on their
    // own, and attaching them here first would be wasted work.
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

// ---- The fixed step -----------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (refreshPairs_) {
        refreshPairs_ = false;
        RefreshAllPairs();
    }
    // Moves to another scene are only noted during the loops, since removing a member rearranges
    // the very lists being walked.
    std::vector<Rigidbody*> movingBodies;
    std::vector<Collider*> movingColliders;
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = St(*rb);
        if (rb->gameObject().scene().handle() != sceneHandle_) {
            movingBodies.push_back(rb);
            continue;
        }
        Pose p = ComposePose(rb->transform());
        // WriteBack stores each pose it writes in lastWritten, so any difference here comes from
        // outside the simulation.
        if (p == bs.lastWritten) continue;
        // The transform was set: the body goes there.
        bool rescaled = p.scale != bs.lastWritten.scale;
        bs.lastWritten = p;
        btTransform bodyXf = ToBt(p.position, p.rotation) * Offset(bs.centerOfMass);
        bs.body->setWorldTransform(bodyXf);
        // A dynamic body jumps: with both transforms and both stored poses equal, nothing is
        // interpolated across the gap, and it is woken. A kinematic body keeps its old
        // interpolation transform, from which Bullet derives its velocity for the step.
        if (!rb->isKinematic()) {
            bs.body->setInterpolationWorldTransform(bodyXf);
            bs.previous = bs.current = p;
            bs.body->activate(true);
        }
        // Automatic refreshing covers only active objects, so the bounds of a body that was set
        // are updated by hand.
        if (bs.inBulletWorld) world_->updateSingleAabb(bs.body.get());
        if (rescaled) {
            for (Collider* c : bs.solids) St(*c).builtScale = Vector3{};  // rebuilt below
            for (Collider* c : bs.triggers) St(*c).builtScale = Vector3{};
        }
    }
    // Only the awake colliders: the sleeping static ones are in place while their transforms stay.
    std::vector<Collider*> visiting;
    // Colliders that wake during the loop go into a fresh awake_ list, not into the one being
    // walked. All indices are reset first, so that a valid index tells that a collider is back
    // already.
    visiting.swap(awake_);
    for (Collider* c : visiting) St(*c).awakeIndex = -1;
    for (Collider* visited : visiting) {
        ColliderState& visitedState = St(*visited);
        // Gone meanwhile, or already back in the awake list.
        if (visitedState.world != this || visitedState.awakeIndex >= 0) continue;
        Member& m = colliders_[static_cast<size_t>(visitedState.worldIndex)];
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
        // A new parent can mean another nearest body, which a comparison of poses would not show.
        if (ChainOf(*m.transform) != s.chain) {
            Reattach(*c);
            continue;
        }
        Vector3 lossy;
        Pose p = CurrentPose(*m.transform, s.body, lossy);
        // The scale is built into the shape, so moving the object is not enough: the collider is
        // attached again.
        if (lossy != s.builtScale) {
            Reattach(*c);
            continue;
        }
        int layer = m.object->layer();
        if (layer != s.layer) {
            s.layer = layer;
            // A collider with its own object only needs its pairs examined again. One that is part
            // of a body's compound has the body rebuilt, and the flag keeps that body from being
            // queued twice.
            if (s.object)
                RefreshPairs(*s.object);
            else if (s.body && !St(*s.body).rebuildPending) {
                St(*s.body).rebuildPending = true;
                pendingRebuild_.push_back(s.body);
            }
        }
        // Static colliders leave the awake list until their transform is reported as moved; those
        // on a body are looked at in every sync.
        if (!s.body)
            Sleep(m);
        else
            Unsee(s);
        if (p == s.pose) continue;
        s.pose = p;
        if (!s.body) {
            if (s.object) {
                // The world does not refresh bounds of resting objects, so a moved static collider
                // needs its own update, or pairs and rays would still find it at the old place.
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
    // Exit callbacks may have disabled a collider or added it somewhere already, hence both
    // checks.
    for (Collider* c : movingColliders)
        if (c->isActiveAndEnabled() && !St(*c).world) Of(c->gameObject().scene()).AddCollider(*c);
    for (Rigidbody* rb : movingBodies)
        if (rb->isActiveAndEnabled() && !St(*rb).world) Of(rb->gameObject().scene()).AddBody(*rb);
}

void PhysicsWorld::Simulate(float dt) {
    // Kept because the solver overwrites the velocity when it resolves contacts.
    for (Rigidbody* rb : bodies_) St(*rb).preStepVelocity = FromBt(St(*rb).body->getLinearVelocity());
    // With zero substeps Bullet makes one step of exactly dt and keeps no remainder, so the caller
    // alone sets the fixed rate.
    world_->stepSimulation(dt, 0, dt);
    // Static objects settle into the broadphase's tree one by one, which leaves it lopsided after a
    // scene is built: rebuild it whole once it has grown or shrunk by a tenth, for fast raycasts.
    auto* bp = static_cast<btDbvtBroadphase*>(broadphase_.get());
    int leaves = bp->m_sets[btDbvtBroadphase::FIXED_SET].m_leaves;
    // With 1000 leaves at the last rebuild the limit is 100, so 1101 leaves start a new one and
    // 1100 do not. The minimum of 64 spares small scenes constant rebuilding.
    if (std::abs(leaves - optimizedLeaves_) > std::max(64, optimizedLeaves_ / 10)) {
        bp->optimize();
        optimizedLeaves_ = leaves;
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = St(*rb);
        // Kinematic and sleeping bodies are not written back, unless a script has set their pose
        // through the body.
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
        // The pose is read back from the transform instead of taken from Bullet: conversion to
        // local values and back may round, and Sync would take the difference for a move by a
        // script.
        Pose p = ComposePose(t);
        bs.lastWritten = p;
        // The two latest poses are what interpolation blends between, so they shift along with
        // each step.
        bs.previous = bs.current;
        bs.current = p;
        PlaceTriggers(*rb);
    }
}

// Contacts are gathered only after all worlds have stepped and written their poses, and delivered
// last, so callbacks see every object in its final place and may change worlds freely. The list of
// worlds is taken after SyncAll, which can both create and destroy them.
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
    // Everything below changes worlds that query jobs may still be reading.
    WaitForQueries();
    // Static colliders whose transforms may have moved wake up for this sync.
    for (Transform* t : Transform::TakeMoved())
        for (Component* component : t->gameObject().components())
            if (auto* c = dynamic_cast<Collider*>(component))
                if (PhysicsWorld* w = St(*c).world) w->Unsee(St(*c));
    // Syncing moves objects that changed scene to their new scene's world; what remains in the
    // world of an unloaded scene then goes with it.
    for (PhysicsWorld* w : All()) w->Sync();
    DropUnloadedWorlds();
}

}  // namespace engine
