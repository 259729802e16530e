// The sticker editor in a real window: the player's mouse chooses a sticker, presses it onto the car
// and drags it over the body with the gizmo's move handle, and the window shows it there.
#include <gtest/gtest.h>

#include <string>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "MainMenu/GarageManager.h"
#include "UI/MainMenu/TuningMenuDecalPaint.h"
#include "UI/Windows/GarageScreen.h"
#include "WindowBoot.h"
#include "WindowGame.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::Vector2;
using engine::Vector3;

Vector2 OnScreen(Vector3 world) {
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

TuningMenuDecalPaint* Editor() {
    for (auto& entry : GarageScreen::Instance()->tuningMenus)
        if (entry.menu == GarageScreen::TuningMenuType::DecalPaint)
            return static_cast<TuningMenuDecalPaint*>(entry.tuningMenuScript.get());
    return nullptr;
}
}  // namespace

TEST(StickerWindow, TheMouseChoosesASticker_PressesItOntoTheCarAndDragsItOverTheBody) {
    WindowGame game;
    ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_NE(game.display, nullptr);
    auto frame = [&] { game.Frame(false); };
    ASSERT_TRUE(window_boot::ToMainMenu(frame));
    // A guest with the Golf, money and a level that opens the sticker editor, in the garage.
    window_boot::ToGarage(game.world, frame, [](auto& data) { data.SetCash(100000); });
    GarageScreen::Instance()->OnClickAnyChangeGarageButton(GarageType::Tuning);
    game.Frames(70);
    GarageScreen::Instance()->OnClickAnyChangeTuningMenuButton(GarageScreen::TuningMenuType::DecalPaint);
    game.Frames(3);
    TuningMenuDecalPaint* editor = Editor();
    ASSERT_TRUE(editor && editor->isOpen);

    // The roundel's row, clicked with the mouse.
    StickerUIScrollItem* roundel = nullptr;
    for (auto& row : editor->spawnedStickersUIScrollItems)
        if (row->stickerId == "s4") roundel = row.get();
    ASSERT_NE(roundel, nullptr);
    game.Click(engine::ui::RectTransform::Of(roundel->gameObject()).rect().center());
    game.Frames(3);
    ASSERT_TRUE(editor->checkingCarBodyForAddSticker);

    // Pressed onto the car where the body's centre shows.
    auto* body = GarageManager::Instance()
                     ->currentHoveredCar->CarBehaviour()
                     ->CarCustomizationApplier()
                     ->bodyMaterial.Renderer();
    const auto& mesh = body->GetComponent<engine::MeshFilter>()->sharedMesh();
    const Vector2 press = OnScreen(body->transform().TransformPoint(mesh->bounds().center));
    game.Mouse(SDL_MOUSEMOTION, press);
    game.Mouse(SDL_MOUSEBUTTONDOWN, press);
    game.Frames(2);
    game.Mouse(SDL_MOUSEBUTTONUP, press);
    game.Frames(3);
    ASSERT_TRUE(editor->currentEditingPaintDecal);
    const Vector3 placed = editor->currentEditingPaintDecal->transform().position();
    EXPECT_LT((OnScreen(placed) - press).magnitude(), 2.0f);
    // The window shows the white roundel there, beside the gizmo's move handle on its centre.
    auto beside = [&] {
        const engine::Transform& decal = editor->currentEditingPaintDecal->transform();
        return OnScreen(decal.position() + decal.right() * 0.17f);
    };
    auto shown = game.Screenshot("sticker-placed");
    EXPECT_TRUE(Near(game.PixelAt(*shown, beside()), engine::Color32{255, 255, 255, 255}, 8));

    // The move handle dragged 120 pixels to the left, frame by frame.
    auto& gizmo = *editor->customTransformGizmo;
    const Vector2 from = OnScreen(gizmo.moveHandleTransform->position());
    game.Drag(from, {-20, 0}, 6);
    game.Frames(3);
    const Vector3 moved = editor->currentEditingPaintDecal->transform().position();
    EXPECT_GT((moved - placed).magnitude(), 0.1f);
    EXPECT_LT((OnScreen(moved) - (from + Vector2{-120, 0})).magnitude(), 3.0f);
    shown = game.Screenshot("sticker-dragged");
    EXPECT_TRUE(Near(game.PixelAt(*shown, beside()), engine::Color32{255, 255, 255, 255}, 8));
}
