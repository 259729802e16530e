/*
 * Exercises a reusable ray that holds an origin, direction, length and layer mask, and answers
 * whether it hits, what it hits and how far away. The walls stand across the x axis and rays are
 * cast along it, so the expected distance is the x of a near face less the x of the origin. A miss
 * is reported as false by Send and as the full length by GetDistance, and the tests rely on both.
 * Distances of real hits are compared with a small tolerance, while the length returned on a miss
 * must be exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Utilities/AdvancedRaycast.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

using engine::BoxCollider;
using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
struct AdvancedRays : ::testing::Test {
    engine::testing::TestWorld world;

    // A 1 m wall across the x axis, its near face at x = nearFace.
    BoxCollider& Wall(const char* name, float nearFace, int layer = 0, bool trigger = false) {
        auto& go = engine::SceneManager::GetActiveScene().CreateObject(name);
        go.SetLayer(layer);
        // The box is 1 m thick and centred on its object, so the centre goes half a metre behind
        // the face: nearFace 4 puts it at 4.5 and the box spans 4 to 5.
        go.transform().SetPosition({nearFace + 0.5f, 0, 0});
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize({1, 4, 4});
        box.SetIsTrigger(trigger);
        return box;
    }
};
}  // namespace

// The mask is fixed at construction and SetValues fills in the rest later. Until then the zero
// length makes Send miss, even with a wall starting right at the origin. After SetValues the way
// from x = -5 to the face at 0 is 5.
TEST_F(AdvancedRays, ARayMadeWithOnlyAMaskHasNoExtentUntilSet) {
    Wall("Wall", 0);
    AdvancedRaycast ray(Physics::AllLayers);
    EXPECT_EQ(ray.origin(), Vector3::zero());
    EXPECT_EQ(ray.direction(), Vector3::zero());
    EXPECT_EQ(ray.length(), 0.0f);
    EXPECT_EQ(ray.layerMask().value, Physics::AllLayers);
    EXPECT_FALSE(ray.Send());
    EXPECT_EQ(ray.GetDistance(), 0.0f);
    ray.SetValues({-5, 0, 0}, Vector3::right(), 10);
    EXPECT_FLOAT_EQ(ray.GetDistance(), 5.0f);
}

// Start and target differ by (3, 4, 0), which has length 5, so the unit direction is (0.6, 0.8,
// 0).
TEST_F(AdvancedRays, ATargetPointGivesAUnitDirectionAndTheDistanceAsLength) {
    AdvancedRaycast ray({1, 2, 3}, {4, 6, 3}, Physics::AllLayers);
    EXPECT_EQ(ray.origin(), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(ray.length(), 5.0f);
    EXPECT_FLOAT_EQ(ray.direction().x, 0.6f);
    EXPECT_FLOAT_EQ(ray.direction().y, 0.8f);
    EXPECT_FLOAT_EQ(ray.direction().z, 0.0f);
    // With two points, SetValues derives direction and length again: from the origin to z = -2 is
    // back() with length 2.
    ray.SetValues({0, 0, 0}, {0, 0, -2});
    EXPECT_EQ(ray.direction(), Vector3::back());
    EXPECT_FLOAT_EQ(ray.length(), 2.0f);
}

// Length and distance must not be scaled by the size of the direction. Counted in steps of (4, 0,
// 0), the wall at 3 would be 0.75 away; the ray has to say 3.
TEST_F(AdvancedRays, AGivenDirectionIsKeptAsItIsAndMeasuresInWorldUnits) {
    Wall("Wall", 3);
    AdvancedRaycast ray({0, 0, 0}, {4, 0, 0}, 10.0f, Physics::AllLayers);
    EXPECT_EQ(ray.direction(), (Vector3{4, 0, 0}));
    EXPECT_FLOAT_EQ(ray.length(), 10.0f);
    EXPECT_NEAR(ray.GetDistance(), 3.0f, 1e-4f);
}

TEST_F(AdvancedRays, AHitGivesItsRecordAndDistance) {
    auto& wall = Wall("Wall", 4);
    AdvancedRaycast ray({0, 0, 0}, {10, 0, 0}, Physics::AllLayers);
    EXPECT_TRUE(ray.Send());
    RaycastHit hit;
    ASSERT_TRUE(ray.Send(hit));
    // Addresses are compared, so the record must name this very collider and not one that merely
    // looks alike.
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);
    // The normal of the near face points back against the ray, hence -1 on x.
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // A new record, so that the check below cannot pass on what Send stored in the first one.
    RaycastHit again;
    EXPECT_NEAR(ray.GetDistance(again), 4.0f, 1e-4f);
    EXPECT_EQ(again.collider, &wall);
    EXPECT_NEAR(ray.GetDistance(), 4.0f, 1e-4f);
}

struct MissCase {
    const char* name;
    float wallAt;  // where the wall's near face is, < 0 for no wall
    int wallLayer;
};

class AdvancedRayMisses : public ::testing::TestWithParam<MissCase> {
protected:
    engine::testing::TestWorld world;
};

// Every case runs with debugRays off and on, since drawing must not change an answer. The ray is 6
// long and sees layer 8 alone: the wall at 7 has the right layer but is too far, the wall at 2 is
// near enough but on layer 9.
TEST_P(AdvancedRayMisses, ARayThatHitsNothingGivesItsLengthAndFalse) {
    const MissCase& c = GetParam();
    if (c.wallAt >= 0) {
        auto& go = engine::SceneManager::GetActiveScene().CreateObject("Wall");
        go.SetLayer(c.wallLayer);
        go.transform().SetPosition({c.wallAt + 0.5f, 0, 0});
        go.AddComponent<BoxCollider>().SetSize({1, 4, 4});
    }
    for (bool debug : {false, true}) {
        AdvancedRaycast ray({0, 0, 0}, Vector3::right(), 6.0f, 1 << 8);
        ray.debugRays = debug;
        RaycastHit hit;
        EXPECT_FALSE(ray.Send()) << c.name;
        EXPECT_FALSE(ray.Send(hit)) << c.name;
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_EQ(ray.GetDistance(), 6.0f) << c.name;
        EXPECT_EQ(ray.GetDistance(hit), 6.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(, AdvancedRayMisses,
                         ::testing::Values(MissCase{"empty scene", -1, 8},
                                           MissCase{"wall beyond the length", 7, 8},
                                           MissCase{"wall on a masked-out layer", 2, 9}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "wall on a masked-out layer" becomes
                             // "wall_on_a_masked_out_layer".
                             for (char& ch : n)
                                 if (ch == ' ' || ch == '-') ch = '_';
                             return n;
                         });

// The nearer box on layer 9 must neither be reported nor shorten the ray, which goes on to the
// wall at 5 on layer 8.
TEST_F(AdvancedRays, AMaskThatExcludesAnObstaclePassesThroughItToTheNextOne) {
    Wall("Glass", 2, 9);
    auto& wall = Wall("Wall", 5, 8);
    AdvancedRaycast ray({0, 0, 0}, {20, 0, 0}, 1 << 8);
    RaycastHit hit;
    EXPECT_NEAR(ray.GetDistance(hit), 5.0f, 1e-4f);
    EXPECT_EQ(hit.collider, &wall);
}

TEST_F(AdvancedRays, TriggersAreHitAsThePhysicsSettingsSay) {
    auto& zone = Wall("Zone", 2, 0, true);
    Wall("Wall", 5);
    AdvancedRaycast ray({0, 0, 0}, {20, 0, 0}, Physics::AllLayers);
    RaycastHit hit;
    EXPECT_NEAR(ray.GetDistance(hit), 2.0f, 1e-4f);
    EXPECT_EQ(hit.collider, &zone);
    // With trigger queries off, the zone at 2 no longer stops the same ray and the solid wall at 5
    // answers.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_NEAR(ray.GetDistance(), 5.0f, 1e-4f);
}

// The wall spans -0.5 to 0.5 and so encloses the origin. Dividing the zero offset by its zero
// length would give NaN, so direction and length have to stay zero and the ray has to miss.
TEST_F(AdvancedRays, AnOriginOnItsTargetLeavesARayThatMisses) {
    Wall("Wall", -0.5f);  // around the origin
    AdvancedRaycast ray({0, 0, 0}, {0, 0, 0}, Physics::AllLayers);
    EXPECT_EQ(ray.direction(), Vector3::zero());
    EXPECT_EQ(ray.length(), 0.0f);
    EXPECT_FALSE(std::isnan(ray.direction().x));
    RaycastHit hit;
    EXPECT_FALSE(ray.Send(hit));
    EXPECT_EQ(ray.GetDistance(), 0.0f);
    ray.debugRays = true;
    EXPECT_EQ(ray.GetDistance(hit), 0.0f);
}

TEST_F(AdvancedRays, AMovedRayFollowsItsSensorTowardAWall) {
    Wall("Wall", 10);
    AdvancedRaycast ray(Physics::AllLayers);
    for (float x : {0.0f, 3.0f, 6.0f, 9.5f}) {
        ray.SetValues({x, 0, 0}, Vector3::right(), 5.0f);
        // The wall is beyond the length from 0 and 3, where it is 10 and 7 away, so the ray
        // answers 5. From 6 it answers 4 and from 9.5 it answers 0.5.
        float expected = std::min(5.0f, 10 - x);
        EXPECT_NEAR(ray.GetDistance(), expected, 1e-4f) << "from x = " << x;
    }
    // The ray stays usable after Dispose and keeps its last values, so it still measures 0.5 from
    // x = 9.5.
    ray.Dispose();
    EXPECT_NEAR(ray.GetDistance(), 0.5f, 1e-4f) << "disposing holds nothing back";
}
