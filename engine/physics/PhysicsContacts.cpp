// Physics worlds: the contacts of a fixed step, gathered pair by pair as they begin, stay and end,
// and delivered to the colliders' objects and their bodies' objects.
#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
using namespace physics_detail;

namespace {
// Colliders this close count as touching (triggers only once they overlap).
constexpr float kContactOffset = 0.01f;

// A collider without a body counts as not awake, so a sleeping body resting on static ground is a
// pair with both sides asleep.
bool Awake(const Collider& c) {
    Rigidbody* rb = St(c).body;
    return rb && St(*rb).body->isActive();
}

// Uses the velocity stored before the step, because the solver has already changed the current one
// by the time contacts are gathered. Without a body the velocity is zero.
Vector3 VelocityOf(const Collider& c) {
    Rigidbody* rb = St(c).body;
    return rb ? St(*rb).preStepVelocity : Vector3{};
}
}  // namespace

namespace {
// Static objects and attached triggers name their collider directly. For a body the contact's
// index selects a child, which works because RebuildBody keeps the children in the compound's
// order. Null means that no child fits, and the caller drops the point.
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

// All that one step found between two colliders, merged over their contact points. a is the one
// with the lower instance ID; contacts and impulse stay empty when a trigger is involved.
struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;
    Vector3 impulse;
};

// Fills in the event as a sees it, so the collider is b and the velocity is b's minus a's: with a
// moving at 5 along x toward a resting b, it is -5. Contacts and impulse are left empty, and an
// Exit event is sent like that.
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

// Collects what touches now and compares it with pairs_, the pairs known from before. A new pair
// gives Enter, a known one gives Stay, and one no longer touching gives Exit. Callbacks are not
// run here, so they cannot disturb the walk over Bullet's manifolds.
void PhysicsWorld::GatherContacts(std::vector<ContactEvent>& events) {
    std::map<PairKey, Touch> touching;
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        ObjectInfo* i0 = InfoOf(m->getBody0());
        ObjectInfo* i1 = InfoOf(m->getBody1());
        // An object without a user pointer is not one of ours to report.
        if (!i0 || !i1) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = Resolve(*i0, pt.m_partId0, pt.m_index0);
            Collider* c1 = Resolve(*i1, pt.m_partId1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->isTrigger() || c1->isTrigger();
            // Bullet keeps points for surfaces that are still slightly apart, with a positive
            // distance. A gap of 0.005 counts as contact between solid colliders but not for a
            // trigger.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            if (!CollidersMayTouch(*c0, *c1)) continue;
            // Bullet may list the two objects either way round. Ordering by instance ID gives the
            // pair one key: colliders 12 and 7 are found under {7, 12} in both cases.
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
            // Adds up the normal impulses of the points as vectors, pointing toward a; friction is
            // not included.
            t.impulse += FromBt(n * pt.getAppliedImpulse());
        }
    }
    // A pair known from before is reported as Stay only if at least one side has an awake body. A
    // pair asleep on both sides stays in pairs_, so it gets no Exit and no second Enter on waking.
    for (auto& [key, t] : touching) {
        auto it = pairs_.find(key);
        if (it != pairs_.end() && it->second.trigger != t.trigger) {
            // A collider became a trigger (or stopped being one): the old contact ends first.
            events.push_back(MakeEvent(ContactEvent::Phase::Exit, this, key, *t.a, *t.b, it->second.trigger));
            // With the old entry gone the code below treats the pair as new, so Enter with the new
            // trigger flag follows this Exit.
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
    // Whatever was not found touching in this step has ended. The entry holds raw collider
    // pointers that are read here, so the pairs of a collider must be ended with EndPairsOf before
    // it is destroyed.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (touching.count(it->first)) {
            ++it;
            continue;
        }
        Pair& p = it->second;
        events.push_back(MakeEvent(ContactEvent::Phase::Exit, this, it->first, *p.a, *p.b, p.trigger));
        --St(*p.a).pairCount;
        --St(*p.b).pairCount;
        // p refers into the map, so the event and the counts have to be dealt with before the
        // entry is erased.
        it = pairs_.erase(it);
    }
}

// Appends an Exit for each tracked pair that includes c and forgets the pair. Delivering the
// events is left to the caller.
void PhysicsWorld::EndPairsOf(Collider& c, std::vector<ContactEvent>& events) {
    // A count of zero means no entry names this collider, which spares the walk over the whole
    // map.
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
        // Replaces the value MakeEvent took from the velocities stored before the step.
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
    // wasSet() tells a collider that had no body, which is fine, from one whose body has been
    // destroyed since the event was made.
    return e.a.get() && e.b.get() && (!e.bodyA.wasSet() || e.bodyA.get()) &&
           (!e.bodyB.wasSet() || e.bodyB.get());
}

// Calls every eligible component on the collider's object, then on its body's object if that is a
// different one. Targets and components are held as Refs, because a callback may destroy any of
// them while the loops run.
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
        // The list is copied before the first call, so components may be added or removed
        // meanwhile; one added by a callback here is not called for this event.
        std::vector<Ref<Component>> components;
        for (Component* c : go->components())
            if (c != &go->transform()) components.emplace_back(c);
        for (auto& ref : components) {
            // Checked again before each component, since the previous callback may have destroyed
            // a collider or body that the arguments refer to.
            if (!Intact(e)) return;
            Component* comp = ref.get();
            if (!comp || !comp->awakened() || comp->markedForDestroy()) continue;
            World::SafeCall(*comp, what, [&] { call(*comp); });
        }
    }
}

// Derives b's view from a's: velocity, impulse and normals change sign, and the two colliders of
// each point trade places. A relative velocity of -5 for a becomes 5 for b, while point and
// separation stay the same.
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

// Runs the callbacks in the order of the events, a's side before b's. Each event is checked again
// just before delivery, because callbacks of earlier events may have changed the world in the
// meantime.
void PhysicsWorld::Deliver(std::vector<ContactEvent>& events) {
    using Phase = ContactEvent::Phase;
    for (ContactEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        // Exit skips this check, as its pair has already been taken out of pairs_ when the event
        // was made.
        if (e.phase != Phase::Exit) {
            // An earlier callback may have ended the pair (or dropped the world).
            auto& worlds = Shared().worlds;
            // The stored pointer may belong to a world that is gone, so it is only compared with
            // the addresses of the current worlds until a match is found.
            bool live =
                std::any_of(worlds.begin(), worlds.end(), [&](auto& w) { return w.get() == e.world; });
            if (!live) continue;
            auto it = e.world->pairs_.find(e.key);
            // The key alone is not enough: the entry must still name the same colliders and the
            // same trigger state.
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
        // Looked up at delivery rather than when the event was made, so a body destroyed in
        // between is not passed on as a stale pointer.
        e.fromA.rigidbody = e.bodyB.get();
        // b's view is built before any callback runs, while both colliders are known to exist.
        Collision fromB = Flipped(e.fromA, *a, e.bodyA.get());
        const Collision& fromA = e.fromA;
        // If a callback on a's side destroys a collider or body of the pair, DeliverTo finds the
        // event no longer intact and b's side hears nothing.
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

}  // namespace engine
