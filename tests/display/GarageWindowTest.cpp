// The garages in a real window: each garage's floor is drawn while it is shown, the store's and
// tuning's from their own scenes beside the main menu, and the mouse turns the camera round the car.
#include <gtest/gtest.h>

#include <string>

#include "MainMenu/GarageManager.h"
#include "UI/Windows/GarageScreen.h"
#include "WindowBoot.h"
#include "WindowGame.h"
#include "engine/render/Camera.h"

namespace {
using engine::Vector2;
using engine::Vector3;

// A point of the floor between the camera and the car, on the screen.
Vector2 FloorPoint() {
    const engine::Camera& camera = *engine::Camera::main();
    Vector3 towards = camera.transform().position();
    towards.y = 0;
    const Vector3 p = camera.WorldToScreenPoint(towards.normalized() * 3.4f);
    return {p.x, p.y};
}

// A guest with the Golf in the player's own garage.
class GarageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
        ASSERT_NE(game.display, nullptr);
        auto frame = [&] { game.Frame(false); };
        ASSERT_TRUE(window_boot::ToMainMenu(frame));
        window_boot::ToGarage(game.world, frame);
    }
    WindowGame game;
};
}  // namespace

TEST_F(GarageWindow, EachGarageDrawsItsOwnFloorWhileItIsShown) {
    auto floor = [&](const char* name) { return game.PixelAt(*game.Screenshot(name), FloorPoint()); };
    const engine::Color32 own = floor("garage-own");
    GarageScreen::Instance()->OnClickAnyChangeGarageButton(GarageType::CarStore);
    game.Frames(70);
    const engine::Color32 store = floor("garage-store");
    GarageScreen::Instance()->OnClickAnyChangeGarageButton(GarageType::Tuning);
    game.Frames(70);
    const engine::Color32 tuning = floor("garage-tuning");
    EXPECT_GT(store.b, store.r + 10) << "the store's floor is blue";
    EXPECT_GT(tuning.r, tuning.b + 10) << "tuning's floor is brown";
    EXPECT_LE(std::abs(own.r - own.b), 8) << "the player's own floor is grey";
    EXPECT_GT(own.r, 20) << "a floor, not the empty background";
}

TEST_F(GarageWindow, DraggingTheMouseAcrossTheCarTurnsTheCameraRoundIt) {
    const engine::Transform& camera = engine::Camera::main()->transform();
    const Vector3 before = camera.position();
    game.Drag({960, 540}, {30, 0}, 10);  // from the middle of the screen, over the car
    game.Frames(30);
    EXPECT_GT((camera.position() - before).magnitude(), 0.5f) << "the camera went round the car";
    EXPECT_NEAR(camera.position().y, before.y, 0.2f) << "a level drag keeps the camera's height";
}
