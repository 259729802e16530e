// The garages in a real window: each garage's floor is drawn while it is shown, the store's and
// tuning's from their own scenes beside the main menu.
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
}  // namespace

TEST(GarageWindow, EachGarageDrawsItsOwnFloorWhileItIsShown) {
    WindowGame game;
    ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_NE(game.display, nullptr);
    auto frame = [&] { game.Frame(false); };
    ASSERT_TRUE(window_boot::ToMainMenu(frame));
    window_boot::ToGarage(game.world, frame);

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
