/*
 * Checks how two controllers share the one menu camera: GarageOrbitCamera, which turns it round
 * the car by dragging, and MainMenuCameraAligner, which moves it to fixed views. The tests feed
 * pointer input frame by frame, let time run and compare camera poses. The shared state is the
 * camera's transform and the orbit's EnableOrbiting flag, which the aligner clears away from the
 * default view and sets again on return. The orbit keeps its own angles, so they have to agree
 * with the transform whenever it takes over again, or the camera jumps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MainMenu/GarageOrbitCamera.h"
#include "MainMenu/MainMenuCameraAligner.h"
#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/Windows/GarageWorld.h"

namespace {
using garage_testing::GarageWorld;
using View = MainMenuCameraAligner::CameraPosition;

float Apart(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).magnitude();
}

// The garage open with the menu camera orbiting the Golf.
struct Cameras : GarageWorld {
    bool ready = false;
    engine::Transform* camera = nullptr;
    // A failed boot or garage leaves ready false and camera null, so a test asserts ready before
    // it touches the camera.
    Cameras() {
        ready = booted && OpenGarage();
        if (ready) camera = &GarageOrbitCamera::Instance()->transform();
    }
    // One finger goes down at `from` and drags by `delta` pixels in each of the frames.
    void Drag(engine::Vector2 delta, int frames, engine::Vector2 from = {960, 540}) {
        using engine::input::Pointer;
        Pointer::Press(from);
        // The press gets a frame of its own, so the movement that follows is seen as a drag from a
        // known starting point.
        world.Step();
        for (int i = 0; i < frames; ++i) {
            from = from + delta;
            Pointer::MoveTo(from);
            world.Step();
        }
        Pointer::Release();
        world.Step();
    }
};
}  // namespace

TEST(MenuCameras, ADragSpinsTheCameraRoundTheCarWithinItsPitchLimitsAndTheSpinDiesDown) {
    Cameras game;
    ASSERT_TRUE(game.ready);
    auto& orbit = *GarageOrbitCamera::Instance();
    const engine::Vector3 start = game.camera->position();
    // Five frames of -400 pixels make 2000 in all, enough to drive the pitch into its limit of 80
    // rather than stop short of it.
    game.Drag({20, -400}, 5);
    EXPECT_GT(Apart(game.camera->position(), start), 0.5f);
    EXPECT_GE(orbit.rotationXAxis, -20);
    EXPECT_LE(orbit.rotationXAxis, 80);
    EXPECT_FLOAT_EQ(orbit.rotationXAxis, 80) << "a long drag down tilts to the upper limit";
    // Tilted to the limit or not, the camera has to stay on a sphere of radius distance round the
    // target.
    EXPECT_NEAR(Apart(game.camera->position(), orbit.target->position()), orbit.distance, 0.05f);
    // Let go: the spin carries on for a moment, then stops.
    const engine::Vector3 released = game.camera->position();
    game.world.RunFor(0.1f);
    EXPECT_GT(Apart(game.camera->position(), released), 1e-4f);
    game.world.RunFor(6);
    // Six seconds should use up the spin, so the half second after them may move the camera by
    // less than 0.001.
    const engine::Vector3 settled = game.camera->position();
    game.world.RunFor(0.5f);
    EXPECT_LT(Apart(game.camera->position(), settled), 1e-3f);
}

TEST(MenuCameras, NoDragMovesTheCameraWhileAnElementIsSelectedOrTheGarageIsClosed) {
    Cameras game;
    ASSERT_TRUE(game.ready);
    auto* events = engine::ui::EventSystem::current();
    ASSERT_NE(events, nullptr);
    const engine::Vector3 start = game.camera->position();
    events->SetSelectedGameObject(&GarageWorld::Screen().gameObject());
    // Twenty frames of 300 pixels are 6000 in all, which could not go unnoticed, so a shift below
    // 0.0001 means the drag was ignored.
    game.Drag({300, 0}, 20);
    EXPECT_LT(Apart(game.camera->position(), start), 1e-4f);
    events->SetSelectedGameObject(nullptr);
    // A drag that starts on a button belongs to the interface.
    const engine::ui::Rect back =
        engine::ui::RectTransform::Of(game.world.Find<engine::ui::Button>("Canvas/BackButton").gameObject())
            .rect();
    game.Drag({300, 0}, 20, {back.x + back.width / 2, back.y + back.height / 2});
    EXPECT_LT(Apart(game.camera->position(), start), 1e-4f);

    ASSERT_TRUE(game.ClickAndWait("Canvas/BackButton", 1));
    ASSERT_FALSE(GarageWorld::Screen().isOpen);
    // This drag starts from the default point and with nothing selected by the test, so it is the
    // closed garage that has to block it.
    game.Drag({300, 0}, 20);
    EXPECT_LT(Apart(game.camera->position(), start), 1e-4f);
}

TEST(MenuCameras, TheSpoilerViewAndBackRestoreTheOrbitedPoseAndForcedMovesJumpWithOrbitingOnlyAtHome) {
    Cameras game;
    ASSERT_TRUE(game.ready);
    auto& aligner = *MainMenuCameraAligner::Instance();
    auto& orbit = *GarageOrbitCamera::Instance();
    game.Drag({250, 60}, 10);
    // The spin has to die down first; otherwise the pose noted here would not be the one the
    // aligner leaves and comes back to.
    game.world.RunFor(6);
    const engine::Vector3 orbited = game.camera->position();
    const engine::Quaternion facing = game.camera->rotation();

    aligner.ChangeCameraSmoothly(View::Spoiler, false);
    EXPECT_TRUE(aligner.isAnimating);
    EXPECT_FALSE(orbit.EnableOrbiting);
    game.world.RunFor(1.1f);
    EXPECT_FALSE(aligner.isAnimating);
    EXPECT_LT(Apart(game.camera->position(), aligner.spoilerCameraPos->position()), 1e-3f);
    game.Drag({300, 0}, 10);
    EXPECT_LT(Apart(game.camera->position(), aligner.spoilerCameraPos->position()), 1e-3f)
        << "orbiting off the home view";

    aligner.ChangeCameraSmoothly(View::Default, false);
    game.world.RunFor(1.1f);
    EXPECT_LT(Apart(game.camera->position(), orbited), 1e-3f);
    EXPECT_LT(engine::Quaternion::Angle(game.camera->rotation(), facing), 0.1f);
    EXPECT_TRUE(orbit.EnableOrbiting);
    // With orbiting on again the pose comes from the orbit's own angles, so letting it run for
    // half a second shows whether they still match the restored pose.
    game.world.RunFor(0.5f);
    EXPECT_LT(Apart(game.camera->position(), orbited), 0.01f) << "the orbit snapped the camera on its return";

    aligner.ChangeCameraSmoothly(View::Wheel, true);
    // No frame runs between the call and these checks: a forced move has to place the camera
    // within the call itself and leave no animation behind.
    EXPECT_LT(Apart(game.camera->position(), aligner.wheelCameraPos->position()), 1e-4f);
    EXPECT_FALSE(orbit.EnableOrbiting);
    EXPECT_FALSE(aligner.isAnimating);
    aligner.ChangeCameraSmoothly(View::Default, true);
    EXPECT_TRUE(orbit.EnableOrbiting);
    EXPECT_LT(Apart(game.camera->position(), orbited), 1e-3f);
}

TEST(MenuCameras, AResetReadsTheYawIntoItsLimitsSoTheCameraDoesNotSnap) {
    Cameras game;
    ASSERT_TRUE(game.ready);
    auto& orbit = *GarageOrbitCamera::Instance();
    // Facing 220 degrees round is -140 within the limits of -360 to 0.
    game.camera->SetRotation(engine::Quaternion::Euler(10, 220, 0));
    orbit.ResetValues();
    EXPECT_NEAR(orbit.rotationYAxis, -140, 1e-3f);
    // A yaw of 220 and one of -140 are the same facing, since 220 - 360 = -140, so the next orbit
    // frame should leave the rotation as it is.
    const engine::Quaternion before = game.camera->rotation();
    game.world.Step();
    EXPECT_LT(engine::Quaternion::Angle(game.camera->rotation(), before), 0.05f);
}

TEST(MenuCameras, AFlightToATransformHoldsTheInterfaceForHalfASecondAndEndsFacingItFromTheOrbitDistance) {
    Cameras game;
    ASSERT_TRUE(game.ready);
    auto& orbit = *GarageOrbitCamera::Instance();
    engine::GameObject& sticker = game.world.scene().CreateObject("Sticker");
    sticker.transform().SetPositionAndRotation({0.9f, 0.8f, 0.3f}, engine::Quaternion::Euler(0, -90, 0));
    orbit.LookAtTransform(sticker.transform());
    EXPECT_FALSE(engine::ui::EventSystem::InputEnabled());
    game.world.RunFor(0.3f);
    EXPECT_FALSE(game.ClickScreen("RightButton")) << "the interface took a click during the flight";
    // The two runs of 0.3 s add up to 0.6 s, so the interface is tested once before the
    // half-second mark and once after it.
    game.world.RunFor(0.3f);
    EXPECT_TRUE(engine::ui::EventSystem::InputEnabled());
    EXPECT_TRUE(orbit.EnableOrbiting);
    ASSERT_TRUE(orbit.target);
    EXPECT_NEAR(Apart(game.camera->position(), orbit.target->position()), orbit.distance, 0.01f);
    // From where it ended the camera looks along the sticker's facing, onto the car.
    const engine::Vector3 toTarget = orbit.target->position() - game.camera->position();
    // A dot product above 0.999 allows the view to be about 2.6 degrees off the target, while 0.9
    // allows about 26 degrees between the view and the sticker's facing.
    EXPECT_GT(engine::Vector3::Dot(game.camera->forward(), toTarget.normalized()), 0.999f);
    EXPECT_GT(engine::Vector3::Dot(game.camera->forward(), sticker.transform().forward()), 0.9f);
}
