// Physics worlds: how a collider attaches to its nearest body (as a child shape of the body's
// compound, or as a trigger object of its own) or stands alone as a static object, and the shapes
// built for it.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
using namespace physics_detail;

namespace {
// Filtering is ours (the worlds' overlap filter); Bullet's own group test lets everything through.
constexpr int kGroup = 1;
constexpr int kMask = -1;

// Removes every occurrence and keeps the order of the rest; a collider that is not listed changes
// nothing.
void EraseFrom(std::vector<Collider*>& list, Collider* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

// ---- Attachment ---------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::NearestBody(const Collider& c) const {
    // The walk starts at the collider's own object. A Rigidbody that does not belong to this world
    // is passed over and the search goes on with the parents.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && St(*rb).world == this) return rb;
    return nullptr;
}

// Records what the collider looks like now (body, transform chain, layer, pose, scale) and builds
// its shape from that. A trigger or a static collider gets its Bullet object at once, while a
// solid one on a body waits for the body's rebuild. The body has to be known before the pose,
// because the pose is given in the body's space.
void PhysicsWorld::Attach(Collider& c) {
    ColliderState& s = St(c);
    Unsee(s);
    Rigidbody* rb = NearestBody(c);
    s.body = rb;
    s.childIndex = -1;
    s.attached = true;
    s.chain = ChainOf(c.transform());
    s.layer = c.gameObject().layer();
    Vector3 lossy;
    // The shape is built for the combined scale: a body scaled by 2 with a child scaled by 3 gives
    // a lossy scale of 6, while the pose keeps the 3.
    s.pose = CurrentPose(c.transform(), rb, lossy);
    s.builtScale = lossy;
    s.build = ShapeBuild{};
    // Without a shape the collider still counts as attached and is still listed on its body, but
    // it gets no Bullet object and no place in the compound.
    s.hasShape = c.BuildShape(lossy, s.build) && s.build.shape;
    if (s.hasShape) s.build.shape->setUserPointer(&c);
    if (rb) {
        BodyState& bs = St(*rb);
        if (c.isTrigger()) {
            bs.triggers.push_back(&c);
            if (s.hasShape) BuildTriggerObject(c);
        } else {
            bs.solids.push_back(&c);
            // One queue entry serves many colliders: attaching ten solid ones to a body costs a
            // single rebuild.
            if (!bs.rebuildPending) {
                bs.rebuildPending = true;
                pendingRebuild_.push_back(rb);
            }
        }
    } else if (s.hasShape) {
        BuildStaticObject(c);
    }
}

// Puts the collider back on the awake list and stops watching its transform. The index checks make
// this do nothing for a collider that is not a member of this world, and the awakeIndex check
// prevents a second entry in the list.
void PhysicsWorld::Unsee(ColliderState& s) {
    if (s.world != this || s.worldIndex < 0 || static_cast<size_t>(s.worldIndex) >= colliders_.size()) return;
    Member& m = colliders_[static_cast<size_t>(s.worldIndex)];
    if (m.asleep) {
        m.asleep = false;
        m.transform->Unwatch();
    }
    if (s.awakeIndex < 0) {
        s.awakeIndex = static_cast<int>(awake_.size());
        awake_.push_back(m.collider);
    }
}

// Starts the transform watch that Unsee ends; the early return keeps the two calls paired. The
// awake list is not changed here.
void PhysicsWorld::Sleep(Member& m) {
    if (m.asleep) return;
    m.asleep = true;
    m.transform->Watch();
}

// Undoes Attach in an order that leaves Bullet no dangling pointer: the collider's own object
// leaves the world first, then the compound drops the shape, and the shape itself is freed last.
// Tracked contact pairs are left alone; EndPairsOf ends those.
void PhysicsWorld::Detach(Collider& c) {
    ColliderState& s = St(c);
    Unsee(s);
    if (s.object) world_->removeCollisionObject(s.object.get());
    s.object.reset();
    if (Rigidbody* rb = s.body) {
        BodyState& bs = St(*rb);
        EraseFrom(bs.triggers, &c);
        // A solid collider with childIndex -1 was not put in the compound, for instance because
        // its rebuild is still pending, so dropping it from the list is enough.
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

// Needs a built shape and a world pose, so it is for colliders without a body.
void PhysicsWorld::BuildStaticObject(Collider& c) {
    ColliderState& s = St(c);
    // A static rigid body rather than a bare collision object: Bullet's vehicle ray caster and its
    // wheel friction only work against rigid bodies.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.build.shape.get());
    // The pose is already in world space, so the body scale is one and leaves the position
    // unchanged.
    info.m_startWorldTransform = ShapeTransform(s, Vector3::one());
    info.m_friction = kFriction;
    info.m_restitution = 0;
    // The body is constructed in a slot of the pool. The deleter shares ownership of the pool, so
    // the slot outlives the object, and it runs the destructor and hands the slot back instead of
    // calling delete.
    auto* object = new (staticBodies_->Take()) btRigidBody(info);
    s.object = ObjectPtr(object, ObjectDeleter{staticBodies_});
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Bullet keeps a raw pointer to this record, so the collider's state must stay at the same
    // address while the object exists.
    s.info = {ObjectInfo::Kind::Static, &c, nullptr};
    object->setUserPointer(&s.info);
    world_->addRigidBody(object, kGroup, kMask);
    object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::BuildTriggerObject(Collider& c) {
    ColliderState& s = St(c);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.build.shape.get());
    // Bullet still reports contacts for this object but does not push anything apart because of
    // it.
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    s.info = {ObjectInfo::Kind::AttachedTrigger, &c, s.body};
    object->setUserPointer(&s.info);
    object->setWorldTransform(ObjectTransform(*s.body) * ShapeTransform(s, St(*s.body).lastWritten.scale));
    world_->addCollisionObject(object.get(), kGroup, kMask);
    // Bullet skips a pair when both sides are inactive. Keeping the trigger active means its
    // overlaps with sleeping bodies are still tested.
    object->forceActivationState(DISABLE_DEACTIVATION);
    // No pool is given here, so the deleter falls back to a plain delete.
    s.object = ObjectPtr(object.release());
}

// Triggers are objects of their own and do not follow the compound, so they have to be moved
// whenever the body has been placed anew. The bounding box is updated too, so that the broadphase
// finds them at the new place.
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
        // A body may already have been rebuilt by Detach, and may even be queued twice after that.
        // RebuildBody clears the flag, so leftover entries are skipped.
        if (St(*rb).rebuildPending) RebuildBody(*rb);
    }
}

// Builds the compound again from the body's solid colliders, then sets mass, inertia, gravity and
// pose and returns the body to the world. The object stays where it was even if its centre of mass
// moves.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    BodyState& bs = St(rb);
    bs.rebuildPending = false;
    btRigidBody& body = *bs.body;
    // Must be read before centerOfMass changes, because ObjectTransform derives the object's pose
    // from the old centre.
    btTransform objectXf = ObjectTransform(rb);
    if (bs.inBulletWorld) world_->removeRigidBody(&body);
    bs.inBulletWorld = false;

    // Bullet fills a removed child's place with the last one; taking them from the end avoids
    // moving any.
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
            // Remembered on the collider, so that later rebuilds do not log the same error again.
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
            // The centre is the volume-weighted mean of the shape centres: volume 1 at x = 0 and
            // volume 3 at x = 4 give x = 3. The small floor lets shapes without volume still count
            // and prevents a division by zero.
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
        // Bullet takes the compound's origin as the centre of mass, so children are shifted back
        // by it: with the centre at x = 3, a shape at x = 4 ends up at x = 1. The order matches
        // bs.children, which contact lookup depends on.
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
        // A body without shapes has no extent to derive inertia from, so it keeps this unit value.
        btVector3 inertia(1, 1, 1);
        if (!bs.children.empty()) bs.compound->calculateLocalInertia(rb.mass(), inertia);
        body.setMassProps(rb.mass(), inertia);
        // A body that was kinematic would otherwise never fall asleep. The state has to be forced,
        // since Bullet's ordinary setter does not leave DISABLE_DEACTIVATION.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // The flag has to be right before addRigidBody below, which gives the world's gravity to a
    // dynamic body that does not carry it.
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    // Places the body at the new centre of mass seen from the old object pose. The interpolation
    // pose gets the same value, so no movement is seen between the two.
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

// Static objects need no refresh of their own, since a touching pair has a body on at least one
// side. RebuildBody already takes the body out and adds it again, which gives it a new proxy.
void PhysicsWorld::RefreshAllPairs() {
    for (Rigidbody* rb : bodies_) {
        RebuildBody(*rb);
        for (Collider* c : St(*rb).triggers)
            if (St(*c).object) RefreshPairs(*St(*c).object);
    }
}

}  // namespace engine
