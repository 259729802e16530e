/*
 * Checks the camera's mapping between world points, screen pixels and rays. The fixture sets a
 * 1920 by 1080 screen and a 60 degree field of view before each test, and the expected pixels
 * depend on both. Screen points hold pixels in x and y and the distance along the view axis in z.
 * The tests go from world to screen and feed the result back, first with plain geometry, then with
 * a turned camera, and last with a texture target and a physics raycast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::Camera;
using engine::Quaternion;
using engine::Vector3;

// Compares by component, so the tolerance is per axis and takes the unit of the vectors: pixels
// for screen points, world units otherwise.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Projection : ::testing::Test {
    engine::testing::TestWorld world;
    Camera* camera = nullptr;
    void SetUp() override {
        engine::Screen::SetSize(1920, 1080);
        auto& object = world.scene().CreateObject("Main Camera");
        object.SetTag(Camera::kMainCameraTag);
        camera = &object.AddComponent<Camera>();
        camera->SetFieldOfView(60);
    }
};
}  // namespace

TEST_F(Projection, TheScreenSpansTheFieldOfViewAndItsAspectAroundTheViewAxis) {
    camera->transform().SetPosition({1, 2, 3});
    // The field of view is vertical, so half of 60 degrees spans the upper half of the screen: 10
    // * tan(30°) is about 5.77. The aspect widens that to about 10.26 sideways.
    const float depth = 10, halfHeight = depth * std::tan(30.0f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * 1920.0f / 1080.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // In the fourth case the depth is halved to 5, where the half width is halved too, so a point
    // at halfWidth / 2 lands exactly on the right edge, 1920.
    const Case cases[] = {
        {{1, 2, 3 + depth}, {960, 540, depth}},                           // straight ahead: the centre
        {{1, 2 + halfHeight, 3 + depth}, {960, 1080, depth}},             // the top edge
        {{1 - halfWidth, 2 - halfHeight, 3 + depth}, {0, 0, depth}},      // the lower left corner
        {{1 + halfWidth / 2, 2, 3 + depth / 2}, {1920, 540, depth / 2}},  // nearer, further out
        {{1, 2, 3 - depth}, {960, 540, -depth}},                          // behind: negative depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 0.05f);
        // The way back is checked just for points in front of the camera.
        if (c.screen.z > 0) ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(Projection, ATurnedCameraMapsWorldToScreenAndBackAndItsRaysPassThroughThePoint) {
    // The garage's view: six metres from the car's centre, looking down at it from the side.
    const Quaternion turn = Quaternion::Euler(12, -140, 0);
    // Stepping back 6 along the turned forward axis keeps the target on the view axis, whatever
    // the angles are.
    camera->transform().SetPositionAndRotation(Vector3{0, 0.6f, 0} - turn * Vector3{0, 0, 6}, turn);
    const Vector3 points[] = {{0, 0.6f, 0}, {0.8f, 1.1f, 0.4f}, {-1.2f, 0.2f, 1.5f}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(screen), p);
        const engine::Ray ray = camera->ScreenPointToRay(screen);
        // The ray starts on the near plane and goes away from the camera through the point.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane(), 1e-4f);
        const Vector3 toPoint = p - ray.origin;
        ExpectNear(ray.direction, toPoint.normalized());
    }
}

TEST_F(Projection, ACameraDrawingIntoATextureCountsItsPixelsAndARayFromAPixelHitsWhatItShows) {
    camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(512, 256, 24));
    EXPECT_EQ(camera->pixelWidth(), 512);
    EXPECT_EQ(camera->pixelHeight(), 256);
    // The centre is now half of 512 by 256, not half of the screen.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {256, 128, 5}, 0.01f);

    camera->SetTargetTexture(nullptr);
    auto& box = world.scene().CreateObject("Box");
    box.transform().SetPosition({2, 0.5f, 8});
    box.AddComponent<engine::BoxCollider>();
    world.Step();
    // The point is the middle of the box's near face: its centre is at z 8 and it reaches half a
    // unit towards the camera.
    const Vector3 onScreen = camera->WorldToScreenPoint({2, 0.5f, 7.5f});
    const engine::Ray ray = camera->ScreenPointToRay(onScreen);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray.origin, ray.direction, hit));
    ExpectNear(hit.point, {2, 0.5f, 7.5f}, 0.01f);
    // A pixel beside it misses.
    const engine::Ray beside = camera->ScreenPointToRay({onScreen.x + 200, onScreen.y, 0});
    EXPECT_FALSE(engine::Physics::Raycast(beside.origin, beside.direction, hit));
}
