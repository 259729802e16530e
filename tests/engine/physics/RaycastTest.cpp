/*
 * Pins down what a single raycast reports: which collider is nearest, where and at what distance
 * it is met, and which colliders a ray passes over. A parameterised test casts one ray at each
 * shape along the x axis and compares the hit with a distance worked out by hand. The other tests
 * place a few boxes, spheres, capsules or meshes and vary layer mask, trigger setting, length,
 * origin or direction. Colliders are found where they stood when added or last synced, so tests
 * that move one afterwards sync or step before expecting it at its new place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "PhysicsTestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using namespace physics_test;

namespace {
struct Raycasts : ::testing::Test {
    engine::testing::TestWorld world;
};

// A wall of two triangles in the plane x = 0, facing -x.
std::shared_ptr<CollisionMesh> WallFacingLeft() {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}};
    // The winding sets the front: for 0, 2, 1 the edges are (0, 2, 2) and (0, 2, 0), whose cross
    // product points along -x. Swapping two indices would turn the face to +x.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    return mesh;
}
}  // namespace

// One shape to cast at: `add` puts its collider on an object at the origin, and `name` also
// becomes part of the test's name.
struct ShapeCase {
    const char* name;
    std::function<void(GameObject&)> add;
    float distance;  // from x = -10 to the shape's near side
};

class RaycastShapes : public ::testing::TestWithParam<ShapeCase> {
protected:
    engine::testing::TestWorld world;
};

TEST_P(RaycastShapes, TheNearestHitGivesPointNormalDistanceAndCollider) {
    auto& target = MakeObject("Target", {0, 0, 0});
    GetParam().add(target);
    // A second collider further along the ray, so the test fails if the nearest hit is not the one
    // chosen.
    Box("Behind", {5, 0, 0}, {1, 4, 4});
    RaycastHit hit;
    // The direction has length 3 on purpose: distances must come out in metres, not in multiples
    // of the direction.
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {3, 0, 0}, hit)) << GetParam().name;
    EXPECT_EQ(hit.collider, target.GetComponent<Collider>());
    EXPECT_EQ(hit.transform(), &target.transform());
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    EXPECT_TRUE(Near(hit.point, {-10 + GetParam().distance, 0, 0}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, Vector3::left(), 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    , RaycastShapes,
    ::testing::Values(
        ShapeCase{"box",
                  [](GameObject& g) {
                      g.AddComponent<BoxCollider>().SetSize({2, 2, 2});
                  },
                  9},
        ShapeCase{"box off centre",
                  [](GameObject& g) {
                      auto& b = g.AddComponent<BoxCollider>();
                      // Default size 1 around x = -1 puts the near side at -1.5, hence 8.5.
                      b.SetCenter({-1, 0, 0});
                  },
                  8.5f},
        ShapeCase{"scaled sphere",
                  [](GameObject& g) {
                      // The default radius of 0.5 doubles to 1, so the sphere is met at x = -1.
                      g.transform().SetLocalScale({2, 2, 2});
                      g.AddComponent<SphereCollider>();
                  },
                  9},
        ShapeCase{"capsule along x",
                  [](GameObject& g) {
                      auto& c = g.AddComponent<CapsuleCollider>();
                      c.SetDirection(0);
                      // The height includes the rounded ends, so the tip lies at x = -2 and the
                      // distance is 8.
                      c.SetHeight(4);
                  },
                  8},
        ShapeCase{"mesh",
                  [](GameObject& g) { g.AddComponent<MeshCollider>().SetSharedMesh(WallFacingLeft()); }, 10},
        ShapeCase{
            "convex mesh",
            [](GameObject& g) {
                auto& m = g.AddComponent<MeshCollider>();
                m.SetConvex(true);
                auto cube = std::make_shared<CollisionMesh>();
                // The three bits of i choose the signs of x, y and z: i = 5 gives (1, -1, 1).
                for (int i = 0; i < 8; ++i)
                    cube->vertices.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
                // The expected 8.99 puts the near face at x = -1.01, 1 cm outside the corners
                // given here.
                m.SetSharedMesh(cube);
            },
            8.99f}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may not contain spaces: "box off centre" becomes "box_off_centre".
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Raycasts, TheLayerMaskPassesOverOtherLayers) {
    auto& near = Box("Near", {0, 0, 0}, {1, 1, 1}, 8);
    auto& far = Box("Far", {5, 0, 0}, {1, 1, 1}, 9);
    auto& hidden = Box("Hidden", {-3, 0, 0}, {1, 1, 1}, 2);  // the "Ignore Raycast" layer
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.collider, &near) << "default layers skip layer 2";
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, Vector3::right(), hit, Physics::Infinity, 1 << 9));
    EXPECT_EQ(hit.collider, &far);
    // With all layers allowed, the box at x = -3 is the first in the ray's way.
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, Vector3::right(), hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider, &hidden);
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, Vector3::right(), 100, 1 << 10));
    // The near box begins at x = -0.5, 9.5 m from the start, so a ray of 9 falls short and one of
    // 9.6 reaches it.
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, Vector3::right(), 9, 1 << 8)) << "short of the near box";
    EXPECT_TRUE(Physics::Raycast({-10, 0, 0}, Vector3::right(), 9.6f, 1 << 8));
}

TEST_F(Raycasts, TriggersAreHitAsTheQueryOrTheGlobalSettingSays) {
    auto& zone = Box("Zone", {0, 0, 0}, {1, 1, 1});
    zone.SetIsTrigger(true);
    auto& wall = Box("Wall", {5, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    // Returns null on a miss instead of reading `hit`, which could still hold the collider of an
    // earlier call.
    auto first = [&](QueryTriggerInteraction q) {
        return Physics::Raycast({-10, 0, 0}, Vector3::right(), hit, 100, Physics::DefaultRaycastLayers, q)
                   ? hit.collider
                   : nullptr;
    };
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), &zone);
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), &wall);
    // Changes the answer for UseGlobal alone; a query that says Collide still meets the zone.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), &wall);
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), &zone);
}

TEST_F(Raycasts, RaycastAllReportsEveryColliderOnceNearestFirst) {
    auto& a = Box("A", {0, 0, 0}, {1, 1, 1});
    auto& b = Box("B", {3, 0, 0}, {1, 1, 1});
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{6, -1, -1}, {6, 1, -1}, {6, 1, 1}, {6, -1, 1},
                      {7, -1, -1}, {7, 1, -1}, {7, 1, 1}, {7, -1, 1}};
    // Two walls in one mesh, at x = 6 and x = 7, so the ray crosses two triangles of the same
    // collider.
    mesh->triangles = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};  // two walls, both facing -x
    auto& c = MakeObject("C", {}).AddComponent<MeshCollider>();
    c.SetSharedMesh(mesh);
    auto hits = Physics::RaycastAll({-10, 0, 0}, Vector3::right());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &a);
    EXPECT_EQ(hits[1].collider, &b);
    EXPECT_EQ(hits[2].collider, &c);
    EXPECT_NEAR(hits[2].distance, 16.0f, 1e-3f) << "a mesh counts once, at its nearest triangle";
    // A begins 9.5 m away and B 12.5 m, so a length of 12 leaves A alone.
    EXPECT_EQ(Physics::RaycastAll({-10, 0, 0}, Vector3::right(), 12).size(), 1u);
}

TEST_F(Raycasts, RaysWithoutLengthOrDirectionMiss) {
    Box("Box", {0, 0, 0}, {2, 2, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, Vector3::zero()));
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, Vector3::right(), 0.0f));
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, Vector3::right(), -1.0f));
    // NaN in direction or origin must end as a plain miss.
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {nan, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Vector3::right()));
    EXPECT_TRUE(Physics::RaycastAll({-5, 0, 0}, Vector3::zero()).empty());
    // The squared length here is about 1e-12, which a coarse check for zero would take for no
    // direction.
    EXPECT_TRUE(Physics::Raycast({-5, 0, 0}, {1e-6f, 0, 0})) << "any direction with a length will do";
}

TEST_F(Raycasts, ARayFromInsideAColliderDoesNotHitIt) {
    Box("Outer", {0, 0, 0}, {4, 4, 4});
    MakeObject("Ball", {0, 0, 0}).AddComponent<SphereCollider>();
    auto& wall = Box("Wall", {10, 0, 0}, {1, 4, 4});
    RaycastHit hit;
    // The start is inside both Outer and Ball, so the first hit is the wall's face at x = 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_FALSE(Physics::Raycast({0.5f, 0, 0}, Vector3::left(), 1.0f)) << "inside both the box and the ball";
    // A mesh is hit on its front faces only.
    auto& back = MakeObject("Back", {3, 0, 0}).AddComponent<MeshCollider>();
    back.SetSharedMesh(WallFacingLeft());
    EXPECT_FALSE(Physics::Raycast({5, 0, 0}, Vector3::left(), 1.5f));
    // Starts where Outer ends and meets the front of the mesh at x = 3 after 1 m; the length of
    // 1.5 stops it well before the wall.
    EXPECT_TRUE(Physics::Raycast({2, 0, 0}, Vector3::right(), hit, 1.5f));
    EXPECT_EQ(hit.collider, &back);
}

TEST_F(Raycasts, AMovedColliderIsFoundAtItsNewPlaceAfterTheSync) {
    auto& box = Box("Box", {0, 0, 0}, {1, 1, 1});
    // Moves the transform alone; the physics world still has the box at the origin.
    box.transform().SetPosition({0, 0, 5});
    EXPECT_TRUE(Physics::Raycast({-10, 0, 0}, Vector3::right())) << "until synced, the old place";
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, Vector3::right()));
    EXPECT_TRUE(Physics::Raycast({-10, 0, 5}, Vector3::right()));
    box.transform().SetPosition({0, 0, -5});
    // A step syncs transforms by itself, so no explicit call is needed here.
    world.Step(0.02f);
    EXPECT_TRUE(Physics::Raycast({-10, 0, -5}, Vector3::right()));
}

TEST_F(Raycasts, ABodysChildCollidersAreHitAsThemselves) {
    auto& car = MakeObject("Car", {0, 0, 0});
    auto& body = car.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    auto& nose = car.CreateChild("Nose");
    // Placed before its collider is added, so the ray finds it at x = 2 without a sync.
    nose.transform().SetLocalPosition({2, 0, 0});
    auto& noseBox = nose.AddComponent<BoxCollider>();
    auto& cabin = car.CreateChild("Cabin");
    cabin.SetLayer(8);
    auto& cabinBox = cabin.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, Vector3::left(), hit));
    EXPECT_EQ(hit.collider, &noseBox);
    // The hit names the child's collider, but its body is the one on the parent.
    EXPECT_EQ(hit.rigidbody(), &body);
    // The mask is tested against the layer of the collider's own object. Nose is on layer 0 and is
    // passed over, although it shares the body and stands in front.
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, Vector3::left(), hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider, &cabinBox);
    // Cabin's near face is at x = 0.5, 9.5 m from the start at 10.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(Raycasts, EdgesCornersAndCapsAreMetExactly) {
    Box("Square", {0, 0, 0}, {2, 2, 2});
    auto& turned = Box("Turned", {0, 0, 20}, {2, 2, 2});
    turned.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    Physics::SyncTransforms();  // turned after its collider joined
    auto& capsule = MakeObject("Capsule", {0, 0, 40}).AddComponent<CapsuleCollider>();
    capsule.SetDirection(0);
    capsule.SetHeight(4);
    RaycastHit hit;
    // Just inside and just outside a box's edge.
    ASSERT_TRUE(Physics::Raycast({-10, 0.999f, 0.999f}, Vector3::right(), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // One millimetre above the edge must miss, so the box may not be enlarged by even that much.
    EXPECT_FALSE(Physics::Raycast({-10, 1.001f, 0.999f}, Vector3::right(), 30));
    // A box turned 45 degrees shows the ray one of its slanted faces.
    ASSERT_TRUE(Physics::Raycast({-10, 0, 20.1f}, Vector3::right(), hit));
    // Turned by 45 degrees, the box has a corner at x = -√2. At 0.1 off the centre line the
    // slanted face has receded by 0.1, to x = -1.314, which gives 8.686.
    EXPECT_NEAR(hit.distance, 10 - (std::sqrt(2.0f) - 0.1f), 1e-3f);
    EXPECT_TRUE(Near(hit.normal, Vector3{-1, 0, 1}.normalized(), 1e-3f));
    // The rounded end of a capsule.
    ASSERT_TRUE(Physics::Raycast({-10, 0.3f, 40}, Vector3::right(), hit));
    // The end's sphere has radius 0.5 and its centre at x = -1.5. At y = 0.3 the surface is √(0.25
    // - 0.09) = 0.4 before the centre, at x = -1.9, hence 8.1. The normal is (-0.4, 0.3) / 0.5.
    EXPECT_NEAR(hit.distance, 8.1f, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, {-0.8f, 0.6f, 0}, 1e-3f));
    // Its side, from above.
    ASSERT_TRUE(Physics::Raycast({1, 10, 40}, Vector3::down(), hit));
    // x = 1 lies on the straight part, which runs from -1.5 to 1.5, so the ray meets the top at y
    // = 0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, Vector3::up(), 1e-4f));
    // 0.51 from the axis is 1 cm beyond the radius, so the ray passes beside it.
    EXPECT_FALSE(Physics::Raycast({1, 10, 40.51f}, Vector3::down(), 30));
}
