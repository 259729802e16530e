// Physics worlds: rays cast into every world, exactly against the primitive shapes and through
// Bullet for meshes, from the main thread or from batched jobs.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
using namespace physics_detail;

namespace {
// Keeps the nearest hit on the single shape handed to Bullet. Test makes a new one for each such
// shape and first lowers m_closestHitFraction to its own limit, so whatever lies beyond an earlier
// hit is ignored.
struct ShapeRayResult : btCollisionWorld::RayResultCallback {
    btTransform frame;  // the frame of normals given in the shape's space
    btVector3 normal{0, 0, 0};
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A ray that starts inside a shape does not hit it.
        if (r.m_hitFraction <= 0 || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // From here on the ray effectively ends at this hit, so triangles tested later count only
        // if they are at least as near.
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
    // Solves |m + t * d|² = r² with the factor 2 left out of b, hence no 4 in the discriminant.
    // From (-5, 0, 0) along d = (10, 0, 0) to a unit sphere at the origin: a = 100, b = -50, c =
    // 24, disc = 100, t = (50 - 10) / 100 = 0.4, the point (-1, 0, 0).
    btVector3 m = from - centre;
    btScalar a = d.length2(), b = m.dot(d), c = m.length2() - r * r;
    if (c <= 0 || a <= 0) return false;  // inside, or no ray
    btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    // The smaller root is where the ray enters. With the start outside, both roots have the same
    // sign, so a negative one means that the sphere lies behind.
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
            // The ray is taken into the box's space, where the box is aligned to the axes; a rigid
            // move keeps fractions, so param holds in the world too. A start inside the box leaves
            // param at 0, which counts as a miss.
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
            // k is the capsule's long axis, i and j the two across it: for k = 1, i = 2 and j = 0.
            int k = capsule->getUpAxis(), i = (k + 1) % 3, j = (k + 2) % 3;
            btScalar r = capsule->getRadius(), h = capsule->getHalfHeight();
            btTransform inv = xf.inverse();
            btVector3 a = inv * from, d = inv * to - a;
            btVector3 closest(0, 0, 0);
            // The point of the middle segment nearest to the start. The inside test needs it
            // because a start in the cylindrical part can be outside both end spheres, and these
            // would then report a hit from within.
            closest[k] = btClamped(a[k], -h, h);
            if ((a - closest).length2() <= r * r) return false;  // inside
            // Valid fractions end at 1, so 2 stands for no hit yet.
            btScalar best = 2;
            btVector3 bestNormal;
            // The side of the cylinder between the caps.
            btScalar A = d[i] * d[i] + d[j] * d[j];
            // A is zero for a ray along the axis, which can only enter through the caps; dividing
            // by it must be avoided.
            if (A > 0) {
                btScalar B = a[i] * d[i] + a[j] * d[j], C = a[i] * a[i] + a[j] * a[j] - r * r;
                btScalar disc = B * B - A * C;
                if (disc >= 0) {
                    btScalar t = (-B - btSqrt(disc)) / A;
                    btScalar along = a[k] + t * d[k];
                    // The quadratic describes an endless cylinder. An entry beyond either cap's
                    // centre is not on the capsule's side and is left to the spheres.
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
                // Whole spheres can be tested, although half of each lies within the cylinder: the
                // ray enters the capsule before it can reach anything inside, so the smallest
                // fraction is the right one.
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

// Tests the shapes of each leaf the tree walk hands to Process. CastRay must fill in query, from,
// to, length and all before the walk. For the nearest hit, best shrinks as hits come in; otherwise
// it stays at 1 and each shape adds at most one hit to the list.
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
            // Triangles facing away from the ray are skipped, so a mesh is hit from its front side
            // only.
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
        // RayPrimitive knows nothing of the limit, so its farther hits are dropped here. Equal
        // fractions pass: on a tie the shape visited later replaces the earlier one.
        if (!got || fraction > limit) return;
        RaycastHit hit;
        // Fractions refer to the shortened ray, not to maxDistance: 0.25 of a length of 40 is a
        // distance of 10. This is in world units as long as the query's direction has unit length.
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
        // Objects without info do not belong to a collider or body, and rays pass through them.
        if (!info) return;
        if (query->ignoreBody && info->body == query->ignoreBody) return;
        if (info->kind != ObjectInfo::Kind::Body) {
            Test(info->collider, object, object->getCollisionShape(), object->getWorldTransform());
            return;
        }
        const BodyState& bs = St(*info->body);
        // The list of children runs parallel to the compound's child shapes, and index i must mean
        // the same collider in both. Layers and trigger flags are checked per child, so a ray may
        // pass one part of a body and hit another.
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
    // The broadphase keeps its objects in two trees, and each root's volume encloses all its
    // leaves, so no object has to be visited. With both trees empty, min and max are left
    // untouched.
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
    // Takes the longer way on each axis: bounds from -10 to 30 seen from 0 give 30. With 40 and 0
    // on the other axes the diagonal is 50, so an endless ray is cut to 51. The extra unit keeps
    // surfaces at the very edge in reach.
    Vector3 far{std::max(std::abs(min.x - origin.x), std::abs(max.x - origin.x)),
                std::max(std::abs(min.y - origin.y), std::abs(max.y - origin.y)),
                std::max(std::abs(min.z - origin.z), std::abs(max.z - origin.z))};
    float length = std::min(query.maxDistance, far.magnitude() + 1.0f);
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(length > 0)) return;
    // The ray's working state is local to this call, so rays cast at the same time do not share
    // it.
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
    for (auto& w : Shared().worlds) w->CastRay(query, hits);
    // Each world appends its own hits, so even a search for the nearest may hold one per world and
    // needs the sort. Equal distances keep the order of the worlds.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    if (!query.all && hits.size() > 1) hits.resize(1);
    return !hits.empty();
}

}  // namespace engine
