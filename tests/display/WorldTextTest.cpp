// A text standing in the world, and another player's name card on its canvas over the car, are drawn
// where the camera sees them, not from behind and not through what stands between.
#include <gtest/gtest.h>

#include "Network/PlayerNetwork.h"
#include "Scenes/GameScenes.h"
#include "UI/Game/IdCardUIForMultiplayer.h"
#include "WindowGame.h"
#include "engine/core/Templates.h"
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

// A dark wall across the view, `ahead` metres in front of the camera.
engine::GameObject& Wall(engine::Scene& scene, float ahead) {
    auto& wall = scene.CreateObject("Wall");
    wall.transform().SetPosition({0, 0, ahead});
    auto mesh = std::make_shared<engine::Mesh>("Wall");
    mesh->SetVertices({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    wall.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    auto material = std::make_shared<engine::Material>("Wall");
    material->SetColor(engine::Material::kColor, {0.1f, 0.1f, 0.1f, 1});
    wall.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return wall;
}

engine::GameObject& MainCamera(engine::Scene& scene) {
    auto& eye = scene.CreateObject("Camera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.AddComponent<engine::Camera>();
    return eye;
}

TEST(WorldText, IsDrawnInFrontOfTheCameraAndNotBehindIt) {
    WindowGame game;
    ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_NE(game.display, nullptr);
    MainCamera(game.world.scene());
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
    Wall(game.world.scene(), 6);
    game.Frames(3, true);
    EXPECT_LT(WhiteAroundTheCentre(*game.Screenshot("world-text-walled")), 10);
    // Before the wall it shows again.
    sign.transform().SetPosition({0, 0, 4});
    game.Frames(3, true);
    EXPECT_GT(WhiteAroundTheCentre(*game.Screenshot("world-text-before-wall")), 150);
}

TEST(WorldText, AnotherPlayersNameCardStandsOverItsCarAndNotOnTheScreen) {
    WindowGame game;
    ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_NE(game.display, nullptr);
    MainCamera(game.world.scene());
    RegisterGameTemplates();
    auto& car = game.world.scene().CreateObject("OtherCar");
    engine::GameObject* card = engine::Templates::Instantiate(std::string(PlayerNetwork::IdCardsFolder) +
                                                              PlayerNetwork::KnownIdCardNames[0]);
    ASSERT_NE(card, nullptr);
    card->transform().SetParent(&car.transform(), false);
    card->transform().SetLocalPosition({0, -0.4f, 0});  // the name at the card's top, level with the eye
    card->GetComponent<IdCardUIForMultiplayer>()->View("HHHHHHHH", 12);

    car.transform().SetPosition({0, 0, 6});
    game.Frames(3, true);
    EXPECT_GT(WhiteAroundTheCentre(*game.Screenshot("name-card-ahead")), 150) << "the name over the car";
    // The car off to the side: the card goes with it, nothing stays in the middle of the screen.
    car.transform().SetPosition({8, 0, 6});
    game.Frames(3, true);
    EXPECT_LT(WhiteAroundTheCentre(*game.Screenshot("name-card-aside")), 10);
    // Behind a wall it is hidden.
    car.transform().SetPosition({0, 0, 6});
    Wall(game.world.scene(), 4);
    game.Frames(3, true);
    EXPECT_LT(WhiteAroundTheCentre(*game.Screenshot("name-card-walled")), 10);
}

}  // namespace
