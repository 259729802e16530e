/*
 * Steps a small world with a camera rig and cars in it and checks where the rig stands and looks.
 * The first test goes through the three modes in order and back to the first, the second lets a
 * car turn and then hands the camera another one. The test world comes first, since everything
 * else is created in its scene. A new mode or target shows in the rig's position only after the
 * next step, so the position checks follow one.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/vehicle/TestCar.h"
#include "engine/vehicle/VehicleCameraBase.h"

using namespace vehicle_test;

namespace {
// Counts the late-update hook, so the test can tell that one step calls it exactly once.
struct CountingCamera : VehicleCameraBase {
    int afterLateUpdate = 0;
    void OnAfterLateUpdate() override { ++afterLateUpdate; }
};
}  // namespace

TEST(VehicleCameraBase, FollowsThePlayerCarInEachModeAndCyclesThroughThem) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& rig = SceneManager::GetActiveScene().CreateObject("VehicleCamera");
    auto& camera = rig.AddComponent<CountingCamera>();
    auto& lens = rig.CreateChild("MainCamera").AddComponent<Camera>();
    CarSetup setup;
    setup.yaw = 90;  // facing +x
    auto& car = MakeCar(setup);
    world.Step(kStep);
    EXPECT_EQ(camera.target(), &car) << "the active player vehicle when no player car is set";
    EXPECT_EQ(camera.afterLateUpdate, 1);

    // With a yaw of 90, behind the car means a smaller x, so single axes can be compared.
    Vector3 carAt = car.transform().position();
    Vector3 at = rig.transform().position();
    EXPECT_NEAR(at.x, carAt.x - camera.TPSDistance, 0.1f) << "behind the car";
    EXPECT_NEAR(at.y, carAt.y + camera.TPSHeight, 0.1f);
    EXPECT_GT(Vector3::Dot(rig.transform().forward(), car.transform().forward()), 0.9f)
        << "looking the car's way";
    EXPECT_EQ(lens.fieldOfView(), camera.TPSFieldOfView);

    camera.ChangeCamera();
    EXPECT_EQ(camera.cameraMode, VehicleCameraBase::CameraMode::TPSDistanced);
    world.Step(kStep);
    EXPECT_NEAR(rig.transform().position().x, car.transform().position().x - camera.TPSDistancedDistance,
                0.2f);

    camera.ChangeCamera();
    EXPECT_EQ(camera.cameraMode, VehicleCameraBase::CameraMode::FPS);
    world.Step(kStep);
    EXPECT_LT(Vector3::Distance(rig.transform().position(), car.transform().TransformPoint(camera.FPSOffset)),
              1e-3f);
    EXPECT_EQ(lens.fieldOfView(), camera.FPSFieldOfView);

    camera.ChangeCamera();
    EXPECT_EQ(camera.cameraMode, VehicleCameraBase::CameraMode::TPS) << "after the last mode the first";
}

TEST(VehicleCameraBase, SwingsRoundBehindATurningCarAndFollowsTheCarItIsGiven) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& camera =
        SceneManager::GetActiveScene().CreateObject("VehicleCamera").AddComponent<VehicleCameraBase>();
    auto& car = MakeCar();
    CarSetup setup;
    setup.name = "Other";
    setup.position = {30, 0.6f, 0};
    auto& other = MakeCar(setup);
    world.Step(kStep);
    Hold(world, car, {0.6f, 0, 1}, 4);
    // A car turning steadily: the camera trails its heading, never more than a quarter turn.
    float lag = Vector3::Angle(camera.transform().forward(), car.transform().forward());
    EXPECT_GT(lag, 1);
    EXPECT_LT(lag, 60);

    camera.SetTarget(&other);
    world.Step(kStep);
    EXPECT_EQ(camera.target(), &other);
    // This car faces +z, so its place behind is minus TPSDistance on z. A single step has to cover
    // the whole jump from the first car, which tells a snap from a swing.
    EXPECT_LT(
        Vector3::Distance(camera.transform().position(),
                          other.transform().position() + Vector3{0, camera.TPSHeight, -camera.TPSDistance}),
        0.2f)
        << "snapped behind the new car";
}
