/*
 * Drives rigid bodies through a simulated world and checks where they end up, how fast they move
 * and whether they sleep. A test places colliders and bodies, runs the world for some frames, some
 * seconds or until a body sleeps, then compares the outcome within a tolerance that absorbs solver
 * error. Much of it turns on a body having two poses: its own, which the fixed steps advance, and
 * that of its transform, which is brought in line with it around those steps. Writing either one
 * is therefore visible at different moments, and several cases pin down exactly when.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsTestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using namespace physics_test;

namespace {
struct Bodies : ::testing::Test {
    engine::testing::TestWorld world;
};

// Gives only the eight corners and no triangles, which is enough for a convex shape. The three low
// bits of i pick the sign on each axis: i = 5 is binary 101, so it yields {half, -half, half}.
std::shared_ptr<CollisionMesh> Cube(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    return mesh;
}

// A flat square of two triangles facing up, at height 0.
std::shared_ptr<CollisionMesh> Floor(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    // Corner order decides which way a triangle faces. For 0, 2, 1 the edges from corner 0 are
    // (2h, 0, 2h) and (2h, 0, 0), whose cross product is (0, 4h², 0), pointing up. Swapping two
    // indices would turn that triangle to face down.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    return mesh;
}
}  // namespace

TEST_F(Bodies, ABoxFallsOntoTheGroundAndComesToRest) {
    // Centred at -0.5 and 1 high, the ground has its top at y = 0, so a unit crate at rest has its
    // centre at 0.5.
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& body = BoxBody("Crate", {0, 5, 0});
    world.RunFor(0.5f);
    // With gravity near 9.8 m/s², half a second of free fall covers about 1.2 m and reaches about
    // 4.9 m/s, so both bounds leave a margin for the step integration.
    EXPECT_LT(body.transform().position().y, 4.0f);
    EXPECT_LT(body.velocity().y, -4.0f);
    ASSERT_TRUE(world.RunUntil([&] { return body.IsSleeping(); }, 10));
    EXPECT_TRUE(Near(body.transform().position(), {0, 0.5f, 0}, 0.03f));
    EXPECT_LT(body.velocity().magnitude(), 0.1f);
    EXPECT_LT(Quaternion::Angle(body.transform().rotation(), Quaternion::identity()), 1.0f);
}

struct RestCase {
    const char* name;
    int shape;  // 0 box, 1 sphere, 2 capsule, 3 convex mesh
    bool meshGround;
    // Height of the object's origin above the ground's surface at y = 0, not of its lowest point.
    // The capsule's 1.0 against the sphere's 0.5 means its origin sits twice as far above its
    // bottom.
    float restingHeight;
};

class RestingShapes : public ::testing::TestWithParam<RestCase> {
protected:
    engine::testing::TestWorld world;
};

TEST_P(RestingShapes, EachShapeRestsWithItsBottomOnTheGround) {
    const RestCase& c = GetParam();
    // Both kinds of ground have their surface at y = 0, so one restingHeight means the same on
    // either.
    if (c.meshGround)
        MakeObject("Ground", {}).AddComponent<MeshCollider>().SetSharedMesh(Floor(20));
    else
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& go = MakeObject("Falling", {0, 4, 0});
    switch (c.shape) {
        case 0:
            go.AddComponent<BoxCollider>();
            break;
        case 1:
            go.AddComponent<SphereCollider>();
            break;
        case 2:
            go.AddComponent<CapsuleCollider>();
            break;
        default: {
            auto& mesh = go.AddComponent<MeshCollider>();
            // Cube supplies no triangles, and a triangle mesh does not move with a dynamic body,
            // so the mesh is marked convex before it is assigned.
            mesh.SetConvex(true);
            mesh.SetSharedMesh(Cube(0.5f));
        }
    }
    auto& body = go.AddComponent<Rigidbody>();
    ASSERT_TRUE(world.RunUntil([&] { return body.IsSleeping(); }, 15)) << c.name;
    EXPECT_NEAR(go.transform().position().y, c.restingHeight, 0.04f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    , RestingShapes,
    ::testing::Values(RestCase{"box", 0, false, 0.5f}, RestCase{"sphere", 1, false, 0.5f},
                      RestCase{"capsule", 2, false, 1.0f}, RestCase{"convex mesh", 3, false, 0.51f},
                      RestCase{"box on a mesh", 0, true, 0.5f}, RestCase{"sphere on a mesh", 1, true, 0.5f}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "box on
        // a mesh" becomes "box_on_a_mesh". Names must also stay unique within the suite.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Bodies, NothingMovesWhileTheTimeScaleIsZero) {
    auto& body = BoxBody("Crate", {0, 5, 0});
    Time::SetTimeScale(0);
    world.RunFor(1.0f);
    // Compared exactly, without a tolerance: even one fixed step of gravity would change the
    // height.
    EXPECT_EQ(body.transform().position(), (Vector3{0, 5, 0}));
    // Letting the same body fall afterwards shows that the zero scale held it, not sleep or a
    // missing collider.
    Time::SetTimeScale(1);
    world.RunFor(0.5f);
    EXPECT_LT(body.transform().position().y, 4.0f);
}

TEST_F(Bodies, SettingTheTransformTeleportsTheBody) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& body = BoxBody("Crate", {0, 0.5f, 0});
    ASSERT_TRUE(world.RunUntil([&] { return body.IsSleeping(); }, 10));
    body.transform().SetPosition({3, 6, 0});
    world.Step();  // at least one fixed step picks the new place up
    world.Step();
    // Writing the transform of a sleeping body also wakes it; otherwise it would hang at the new
    // height and never reach the ground below.
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(body.position().x, 3.0f, 1e-4f);
    EXPECT_GT(body.position().y, 5.8f);
    // The drop from 6 to 0.5 takes a little over one second, so two seconds leave time to land and
    // settle. At x = 3 the crate is still above the ground, which reaches to x = 10.
    world.RunFor(2.0f);
    EXPECT_TRUE(Near(body.transform().position(), {3, 0.5f, 0}, 0.05f));
}

TEST_F(Bodies, ThePositionSetterMovesTheBodyAtOnceAndTheTransformAtTheNextStep) {
    auto& body = BoxBody("Crate", {0, 0, 0});
    body.SetUseGravity(false);
    world.Step();
    body.SetPosition({2, 3, 4});
    body.SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(body.position(), (Vector3{2, 3, 4}));
    EXPECT_EQ(body.transform().position(), (Vector3{0, 0, 0}));
    // Nothing else is in the world, so the ray can only hit the crate at its new place. Queries
    // thus see the set pose before a step has run and while the transform still shows the old one.
    EXPECT_TRUE(Physics::Raycast({2, 10, 4}, Vector3::down(), 20));
    world.RunFor(0.05f);
    EXPECT_TRUE(Near(body.transform().position(), {2, 3, 4}, 1e-4f));
    EXPECT_LT(Quaternion::Angle(body.transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& pusher = BoxBody("Pusher", {-3, 0.5f, 0}, {1, 1, 3});
    pusher.SetIsKinematic(true);
    auto& crate = BoxBody("Crate", {0, 0.5f, 0});
    // The crate gets time to settle before the push starts, so its later movement comes from the
    // pusher.
    world.RunFor(0.5f);
    for (int i = 0; i < 100; ++i) {  // 3 m/s in frames of one fixed step each
        pusher.transform().Translate({0.06f, 0, 0}, true);
        world.Step(0.02f);
    }
    // 100 moves of 0.06 m cover 6 m, from -3 to 3. No velocity is ever set on the pusher: the 3
    // m/s comes from the transform's movement, 0.06 m per 0.02 s step.
    EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(pusher.position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(pusher.velocity().x, 3.0f, 0.01f);
    // The pusher's front face ends at 3.5, so a crate touching it has its centre near 4; the bound
    // allows for some overlap.
    EXPECT_GT(crate.transform().position().x, 3.4f);  // shoved ahead of the pusher
}

TEST_F(Bodies, InterpolationShowsTheBodyBetweenItsLastTwoSteps) {
    auto& body = BoxBody("Crate", {0, 0, 0});
    body.SetUseGravity(false);
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);
    body.SetVelocity({10, 0, 0});
    // Interpolation needs two finished steps to blend between, and 0.05 s holds two steps of 0.02
    // s.
    world.RunFor(0.05f);
    for (int frame = 0; frame < 12; ++frame) {
        world.Step();
        float dt = Time::fixedDeltaTime();
        // Share of a fixed step that has passed since the last one ran: 0 shows the previous pose
        // and 1 the latest. At 10 m/s with dt = 0.02 the two are 0.2 m apart, so alpha = 0.25 puts
        // the transform 0.15 m behind the body.
        float alpha = (Time::time() - Time::fixedTime()) / dt;
        float expected = body.position().x - 10 * dt * (1 - alpha);
        EXPECT_NEAR(body.transform().position().x, expected, 1e-3f) << "frame " << frame;
    }
    // Without interpolation the transform shows the last step.
    body.SetInterpolation(RigidbodyInterpolation::None);
    world.Step();
    world.Step();
    EXPECT_NEAR(body.transform().position().x, body.position().x, 1e-5f);
}

TEST_F(Bodies, ASleepingBodyStaysPutUntilWoken) {
    auto& body = BoxBody("Crate", {0, 5, 0});
    world.Step();
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    // The body was put to sleep in mid-air with nothing under it, so staying at 5 shows that
    // gravity neither moves nor wakes a sleeping body.
    world.RunFor(0.5f);
    EXPECT_NEAR(body.transform().position().y, 5.0f, 0.01f);
    body.WakeUp();
    world.RunFor(0.5f);
    EXPECT_LT(body.transform().position().y, 4.0f);
}

TEST_F(Bodies, ForcesFollowTheirModes) {
    auto& body = BoxBody("Crate", {0, 0, 0});
    body.SetUseGravity(false);
    body.SetMass(2);
    world.Step();
    // Each mode pushes along its own axis so the results stay apart. An impulse is divided by the
    // mass, 10 / 2 = 5, while a velocity change ignores it; both show in the velocity at once,
    // without a step.
    body.AddForce({10, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().x, 5.0f, 1e-4f);
    body.AddForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity().y, 1.0f, 1e-4f);
    body.AddForce({0, 0, 100}, ForceMode::Force);  // 100 N on 2 kg for one step of 0.02 s
    world.RunFor(0.02f);
    // 100 N / 2 kg × 0.02 s = 1 m/s. Unlike the two modes above, this one is read only after a
    // step has run.
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-3f);
}

TEST_F(Bodies, CollidersOnChildObjectsMoveWithTheBody) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& car = MakeObject("Car", {0, 3, 0});
    auto& body = car.AddComponent<Rigidbody>();
    auto& front = car.CreateChild("Front");
    front.transform().SetLocalPosition({0, 0, 1});
    front.AddComponent<BoxCollider>();
    auto& back = car.CreateChild("Back");
    back.transform().SetLocalPosition({0, 0, -1});
    back.AddComponent<BoxCollider>();
    // The body existed before the child colliders did, so a collider added later has to find the
    // body on its parent by itself.
    EXPECT_EQ(front.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
    // Two equal boxes at z = 1 and z = -1 balance at the car's own origin, although the car has no
    // collider itself.
    EXPECT_TRUE(Near(body.centerOfMass(), {0, 0, 0}, 1e-5f));
    ASSERT_TRUE(world.RunUntil([&] { return body.IsSleeping(); }, 10));
    EXPECT_TRUE(Near(car.transform().position(), {0, 0.5f, 0}, 0.03f));
    EXPECT_TRUE(Near(front.transform().position(), {0, 0.5f, 1}, 0.05f));
}

TEST_F(Bodies, ADisabledBodyLeavesItsCollidersStatic) {
    auto& body = BoxBody("Crate", {0, 5, 0});
    world.Step();
    body.SetEnabled(false);
    // Disabling detaches the collider from the body but leaves it in the world: the ray below
    // still hits it, while gravity no longer moves it.
    EXPECT_EQ(body.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    world.RunFor(0.5f);
    EXPECT_EQ(body.transform().position(), (Vector3{0, 5, 0}));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20));
    // Enabling has to attach the collider again and bring the body back into the simulation, or it
    // would go on hanging at 5.
    body.SetEnabled(true);
    world.RunFor(0.5f);
    EXPECT_LT(body.transform().position().y, 4.0f);
}

TEST_F(Bodies, ATriangleMeshMovesOnlyWithAKinematicBody) {
    LogCapture logs;
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& go = MakeObject("Shell", {0, 2, 0});
    go.AddComponent<MeshCollider>().SetSharedMesh(Floor(1));
    auto& body = go.AddComponent<Rigidbody>();
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "MeshCollider on Shell"));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), 2.5f)) << "left out of the moving body";
    body.SetIsKinematic(true);
    // From y = 5 a ray of 3.5 ends at 1.5: past the shell at 2, but short of the ground at 0, so
    // only the shell can be what it hits.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), 3.5f));
    world.RunFor(0.5f);
    // Exact equality, since gravity does not act on a kinematic body and nothing moved its
    // transform.
    EXPECT_EQ(go.transform().position(), (Vector3{0, 2, 0}));
}

TEST_F(Bodies, AMeshWithBrokenTrianglesKeepsItsGoodOnesAndSaysSo) {
    LogCapture logs;
    auto mesh = Floor(5);
    mesh->triangles.insert(mesh->triangles.end(), {0, 1, 9, 2});  // an index out of range, a stray index
    MakeObject("Ground", {}).AddComponent<MeshCollider>().SetSharedMesh(mesh);
    // Only the triple 0, 1, 9 is counted, because Floor has four vertices. The lone trailing 2
    // forms no triangle and does not add to the number.
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "1 triangles with vertex indices out of range"));
    auto& body = BoxBody("Crate", {0, 2, 0});
    ASSERT_TRUE(world.RunUntil([&] { return body.IsSleeping(); }, 10));
    // Resting at 0.5 shows that the two sound triangles still carry the crate; if the whole mesh
    // were refused, it would fall through.
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f);
}
