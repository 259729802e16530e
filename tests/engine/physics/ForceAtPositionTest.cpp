#include "PhysicsTestScene.h"

using namespace physics_test;

// A push off the centre both moves and turns a body; without waking, a sleeping body stays asleep.
TEST(ForceAtPosition, APushOffTheCentreTurnsTheBodyAndThePointVelocityShowsIt) {
    engine::testing::TestWorld world;
    Physics::SetGravity({0, 0, 0});
    Rigidbody& body = BoxBody("Box", {0, 5, 0}, {2, 2, 2});
    body.SetMass(10);
    world.Step(0.02f);
    // Moments of a 2 m cube of 10 kg: m (a² + b²) / 12 on each axis.
    Vector3 inertia = body.inertiaTensor();
    EXPECT_NEAR(inertia.x, 10 * 8 / 12.0f, 0.05f);
    EXPECT_NEAR(inertia.y, inertia.x, 1e-3f);

    body.AddForceAtPosition({0, 0, 10}, {1, 5, 0}, ForceMode::Impulse);
    EXPECT_TRUE(Near(body.velocity(), {0, 0, 1}, 1e-4f));
    // The impulse at x = 1 along z turns the body about y: ω = r × J / I.
    EXPECT_NEAR(body.angularVelocity().y, -10 / inertia.y, 1e-3f);
    Vector3 edge = body.GetPointVelocity({1, 5, 0});
    Vector3 middle = body.GetPointVelocity({0, 5, 0});
    EXPECT_TRUE(Near(middle, {0, 0, 1}, 1e-4f));
    EXPECT_GT(edge.z, middle.z);

    body.Sleep();
    body.AddForceAtPosition({0, 0, 10}, {0, 5, 0}, ForceMode::Force, false);
    EXPECT_TRUE(body.IsSleeping());
    body.AddForceAtPosition({0, 0, 10}, {0, 5, 0});
    EXPECT_FALSE(body.IsSleeping());
}
