/*
 * Checks how the main camera is looked up, by adding cameras that each miss one condition before
 * the one that meets them all, then destroying that one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

using engine::Camera;

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    engine::testing::TestWorld world;
    EXPECT_EQ(Camera::main(), nullptr);

    auto& untagged = world.scene().CreateObject("Minimap Camera");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    // The hidden and disabled cameras carry the tag and are created earlier, so a lookup that went
    // by tag and order alone would return one of them.
    auto& hidden = world.scene().CreateObject("Hidden");
    hidden.SetTag(Camera::kMainCameraTag);
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    auto& disabledObject = world.scene().CreateObject("Disabled");
    disabledObject.SetTag(Camera::kMainCameraTag);
    disabledObject.AddComponent<Camera>().SetEnabled(false);
    auto& shown = world.scene().CreateObject("Main Camera");
    shown.SetTag(Camera::kMainCameraTag);
    auto& camera = shown.AddComponent<Camera>();

    EXPECT_EQ(Camera::main(), &camera);
    camera.SetFarClipPlane(130);
    EXPECT_FLOAT_EQ(Camera::main()->farClipPlane(), 130);

    engine::Destroy(shown);
    // The lookup is repeated after a step, once the destruction has been carried out.
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}
