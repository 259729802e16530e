// A text standing in the world is drawn where the camera sees it, facing it, and not from behind.
#include <gtest/gtest.h>

#include "WindowGame.h"
#include "engine/render/TextMesh.h"

namespace {

// How many of the pixels round the window's centre are bright, nearly white.
int WhiteAroundTheCentre(const engine::Texture2D& picture) {
    int white = 0;
    for (int dy = -60; dy <= 60; dy += 2)
        for (int dx = -200; dx <= 200; dx += 2) {
            const auto p = picture.GetPixel32(WindowGame::kWidth / 2 + dx, WindowGame::kHeight / 2 + dy);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    return white;
}

TEST(WorldText, IsDrawnInFrontOfTheCameraAndNotBehindIt) {
    WindowGame game;
    ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_NE(game.display, nullptr);
    auto& eye = game.world.scene().CreateObject("Camera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.AddComponent<engine::Camera>();
    auto& sign = game.world.scene().CreateObject("Sign");
    sign.transform().SetPosition({0, 0, 12});
    auto& text = sign.AddComponent<engine::TextMesh>();
    text.SetText("HHHHHH");
    text.SetCharacterSize(2.5f);
    game.Frames(3, true);
    EXPECT_GT(WhiteAroundTheCentre(*game.Screenshot("world-text-front")), 150);
    // Behind the camera it is not drawn.
    sign.transform().SetPosition({0, 0, -12});
    game.Frames(3, true);
    EXPECT_LT(WhiteAroundTheCentre(*game.Screenshot("world-text-behind")), 10);
}

}  // namespace
