// A text standing in the world is drawn where the camera sees it, facing it, not from behind and not
// through what stands between.
#include <gtest/gtest.h>

#include "WindowGame.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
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

    // A dark wall between the camera and the text hides it.
    sign.transform().SetPosition({0, 0, 12});
    auto& wall = game.world.scene().CreateObject("Wall");
    wall.transform().SetPosition({0, 0, 6});
    auto mesh = std::make_shared<engine::Mesh>("Wall");
    mesh->SetVertices({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    wall.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    auto material = std::make_shared<engine::Material>("Wall");
    material->SetColor(engine::Material::kColor, {0.1f, 0.1f, 0.1f, 1});
    wall.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    game.Frames(3, true);
    EXPECT_LT(WhiteAroundTheCentre(*game.Screenshot("world-text-walled")), 10);
    // Before the wall it shows again.
    sign.transform().SetPosition({0, 0, 4});
    game.Frames(3, true);
    EXPECT_GT(WhiteAroundTheCentre(*game.Screenshot("world-text-before-wall")), 150);
}

}  // namespace
