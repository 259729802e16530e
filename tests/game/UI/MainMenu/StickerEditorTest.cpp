// The sticker editor played as a player does: in the tuning garage with the Golf, stickers are put
// on the body by a press on it, moved, turned and scaled with the gizmo's handles, coloured, applied,
// taken up again and removed; the pointer is the engine's, the rays come from the garage camera.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Car/CarPaintDB.h"
#include "MainMenu/GarageOrbitCamera.h"
#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/SaveSystem/Car.h"
#include "UI/MainMenu/TuningMenuDecalPaint.h"
#include "Utilities/ColorPicker.h"
#include "Utilities/EventSystemSingleton.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/Car/CarBodyPoints.h"
#include "game/UI/Windows/GarageWorld.h"

namespace {
using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::input::Pointer;
using garage_testing::GarageWorld;
using garage_testing::kMenus;
using garage_testing::kScreen;
using SaveSystemDataArchitecture::CarSticker;
using Gizmo = CustomTransformGizmoForStickers;

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

float Angle360(float degrees) {
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

// The player in the sticker editor of the tuning garage, with the Golf on the stand.
struct Stickers : GarageWorld {
    bool ready = false;
    std::unique_ptr<CarBody> body;
    // The side of the body the garage camera looks at (1 right, -1 left).
    float side = 1;

    Stickers() {
        ready = booted && OpenGarage() && ClickAndWait(std::string(kScreen) + "GarageTabs/TuningButton") &&
                Click(std::string(kMenus) + "Customizations/DecalPaintButton");
        if (!ready) return;
        world.Step();
        body = std::make_unique<CarBody>(Applier());
        const Vector3 right = body->renderer->transform().TransformDirection({1, 0, 0});
        side = Vector3::Dot(right, Camera().transform().forward()) < 0 ? 1 : -1;
    }

    static TuningMenuDecalPaint& Menu() {
        for (auto& entry : Screen().tuningMenus)
            if (entry.menu == GarageScreen::TuningMenuType::DecalPaint)
                return static_cast<TuningMenuDecalPaint&>(*entry.tuningMenuScript);
        throw std::runtime_error("no sticker editor");
    }
    static Gizmo& Handles() { return *Menu().customTransformGizmo; }
    static CarCustomizationApplier& Applier() { return *ShownCar().CarCustomizationApplier(); }
    static engine::Camera& Camera() { return *engine::Camera::main(); }
    static std::vector<std::shared_ptr<CarSticker>> Saved() {
        auto list = Record(kCarId)->Stickers();
        return list ? *list : std::vector<std::shared_ptr<CarSticker>>();
    }
    static int Cash() { return Data()->Cash(); }
    engine::ui::Slider& Slider(const std::string& path) {
        return world.Find<engine::ui::Slider>(std::string(kMenus) + "DecalPaint/" + path);
    }

    static Vector2 ScreenOf(Vector3 world) {
        const Vector3 p = Camera().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A place on the body's side that faces the camera (`along` -1 rear .. 1 front), in the world.
    Vector3 OnBody(float along) const {
        return body->renderer->transform().TransformPoint(body->Side(side, along).point);
    }

    void Press(Vector2 at) {
        Pointer::Press(at);
        world.Step();
    }
    void Release() {
        Pointer::Release();
        world.Step();
    }
    void Tap(Vector2 at) {
        Press(at);
        Release();
    }
    // Presses at `from`, slides to `to` over a few frames and lets go.
    void Drag(Vector2 from, Vector2 to) {
        Press(from);
        for (int i = 1; i <= 4; ++i) {
            Pointer::MoveTo(from + (to - from) * (static_cast<float>(i) / 4));
            world.Step();
        }
        Release();
    }
    bool Choose(const std::string& stickerId) {
        for (auto& row : Menu().spawnedStickersUIScrollItems)
            if (row->stickerId == stickerId) {
                const bool took = row->button->Click();
                world.Step();
                return took;
            }
        return false;
    }
    bool Back() { return ClickAndWait("Canvas/BackButton", 0.1f); }
    bool ClickMenu(const std::string& path) {
        const bool took = Click(std::string(kMenus) + "DecalPaint/" + path);
        world.Step();
        return took;
    }
    // A row of the list of the car's stickers; the bake and the camera's flight to the sticker follow.
    bool TakeUp(int index) {
        const bool took = Menu().spawnedStickersScrollItems.at(static_cast<size_t>(index))->button->Click();
        world.RunFor(0.6f);
        return took;
    }
    static bool AnswerDialog(bool yes) {
        for (const auto& dialog : DialogSystem::Instance()->DialogList)
            if (dialog && dialog->gameObject().activeSelf())
                return (yes ? dialog->Button1 : dialog->Button2)->GetComponent<engine::ui::Button>()->Click();
        return false;
    }
    static std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        for (const auto& notice : DialogSystem::Instance()->NotifyList)
            if (notice && notice->gameObject().activeSelf() && notice->Content)
                texts.push_back(notice->Content->text());
        return texts;
    }

    // The baked body texture where a saved sticker's centre lies.
    engine::Color32 BakedAt(CarSticker& sticker) const {
        const Vector3 centre = sticker.Position()->Vector3();
        const Vector3 into = sticker.Rotation()->Quaternion() * Vector3{0, 0, 1};
        const auto hit = body->Cast(centre - into * 0.5f, into);
        if (!hit) throw std::runtime_error("the sticker is off the body");
        const auto& t = *Applier().paintedTexture;
        return t.GetPixel32(static_cast<int>(hit->uv.x * t.width()),
                            static_cast<int>(hit->uv.y * t.height()));
    }
    // How many places of the baked texture carry paint.
    int PaintedPlaces() const {
        int painted = 0;
        for (const auto& p : Applier().paintedTexture->GetPixels32()) painted += p.a > 0;
        return painted;
    }

    // Places a new sticker of the row by a press on the body.
    bool Place(const std::string& stickerId, float along) {
        if (!Choose(stickerId) || !Menu().checkingCarBodyForAddSticker) return false;
        Tap(ScreenOf(OnBody(along)));
        return bool(Menu().currentEditingPaintDecal);
    }
};

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

bool Same(engine::Color32 a, Color b) {
    const engine::Color32 c = engine::Color32::From(b);
    return std::abs(a.r - c.r) <= 2 && std::abs(a.g - c.g) <= 2 && std::abs(a.b - c.b) <= 2 && a.a == 255;
}
}  // namespace

TEST(StickerEditor, APlayerPlacesMovesTurnsScalesColoursAddsTextFillsTheCarAndRemovesASticker) {
    Stickers game;
    ASSERT_TRUE(game.ready);
    auto& menu = Stickers::Menu();
    auto& gizmo = Stickers::Handles();
    const int cash = Stickers::Cash();
    ASSERT_TRUE(Stickers::Saved().empty());
    EXPECT_EQ(game.Text(std::string(kMenus) + "DecalPaint/CurrentStickersPanel/CountText"), "0/30");

    // A press on the body puts the roundel there, facing into the body, with the gizmo on it.
    ASSERT_TRUE(game.Place("s4", 0.3f));
    auto* decal = menu.currentEditingPaintDecal.get();
    ExpectNear(decal->transform().position(), game.OnBody(0.3f), 0.05f);
    ExpectNear(gizmo.transform().position(), decal->transform().position(), 1e-4f);
    EXPECT_TRUE(gizmo.gameObject().activeSelf());
    EXPECT_FALSE(menu.currentStickersPanel->activeSelf());

    // The move handle slides it over the body to where the pointer is let go.
    game.Drag(Stickers::ScreenOf(gizmo.moveHandleTransform->position()),
              Stickers::ScreenOf(game.OnBody(-0.2f)));
    ExpectNear(decal->transform().position(), game.OnBody(-0.2f), 0.05f);
    ExpectNear(gizmo.transform().position(), decal->transform().position(), 1e-4f);
    EXPECT_EQ(gizmo.activeGizmo, Gizmo::ActiveGizmo::None);
    EXPECT_TRUE(GarageOrbitCamera::Instance()->enabled()) << "the orbit is back once the handle is let go";

    // Coloured with the picker, then applied: charged at once, without asking.
    ASSERT_TRUE(game.Slider("ColorPicker/HSLBox/Lightness").DragTo(0.5f));
    ASSERT_TRUE(game.Slider("ColorPicker/HSLBox/Saturation").DragTo(1));
    ASSERT_TRUE(game.Slider("ColorPicker/HSLBox/Hue").DragTo(0.6f));
    const Color picked = menu.colorPicker->currentColor;
    EXPECT_TRUE(Near(decal->color, picked));
    ASSERT_TRUE(game.ClickMenu("ActionButtons/ApplyStickerButton"));
    const int roundel = CarPaintDB::Instance()->FindStickerDataById("s4").cost().price;
    EXPECT_EQ(Stickers::Cash(), cash - roundel);
    ASSERT_EQ(Stickers::Saved().size(), 1u);
    const auto first = Stickers::Saved()[0];
    EXPECT_EQ(first->Id(), "s4");
    EXPECT_FALSE(first->IsText());
    EXPECT_TRUE(Near(first->Color()->Color(), picked));
    ExpectNear(game.body->renderer->transform().TransformPoint(first->Position()->Vector3()),
               game.OnBody(-0.2f), 0.05f);
    EXPECT_TRUE(Same(game.BakedAt(*first), picked));
    EXPECT_FALSE(menu.currentEditingPaintDecal) << "back to browsing";
    EXPECT_EQ(game.Text(std::string(kMenus) + "DecalPaint/CurrentStickersPanel/CountText"), "1/30");

    // Taken up again from the list: the camera flies to face it; the rotate handle dragged to the
    // right of its centre turns it by -90 degrees, the scale handle dragged 0.2 m along its width
    // and 0.1 m along its height stretches it; applying is free.
    ASSERT_TRUE(game.TakeUp(0));
    ASSERT_TRUE(menu.playerHaveCurrentSticker);
    EXPECT_EQ(menu.currentEditingStickerIndex, 0);
    EXPECT_FALSE(menu.stickersScrollRect->gameObject().activeSelf())
        << "the catalogue is hidden while editing";
    decal = menu.currentEditingPaintDecal.get();
    ASSERT_TRUE(decal);
    EXPECT_GT(Vector3::Dot(Stickers::Camera().transform().forward(), decal->transform().forward()), 0.999f);
    const Vector2 centre = Stickers::ScreenOf(gizmo.transform().position());
    game.Drag(Stickers::ScreenOf(gizmo.rotateHandleTransform->position()), centre + Vector2{150, 0});
    EXPECT_NEAR(Angle360(gizmo.transform().eulerAngles().z), 270, 0.5f);
    EXPECT_LT(engine::Quaternion::Angle(decal->transform().rotation(), gizmo.transform().rotation()), 0.01f);
    const engine::Transform& scaleAxis = *gizmo.scaleHandleTransform->parent();
    const Vector3 handle = gizmo.scaleHandleTransform->position();
    const Vector3 pulled =
        handle + scaleAxis.TransformDirection({0, 0, 0.2f}) + scaleAxis.TransformDirection({0, 0.1f, 0});
    game.Drag(Stickers::ScreenOf(handle), Stickers::ScreenOf(pulled));
    ExpectNear(gizmo.scale, {1.2f, 1.1f, 1}, 0.01f);
    ExpectNear(decal->scale, gizmo.scale, 1e-5f);
    ExpectNear(gizmo.scaleHandleTransform->localPosition(), gizmo.localPositionOfScaleHandleTransform, 1e-5f);
    ASSERT_TRUE(game.ClickMenu("ActionButtons/ApplyStickerButton"));
    EXPECT_EQ(Stickers::Cash(), cash - roundel) << "editing is free";
    ASSERT_EQ(Stickers::Saved().size(), 1u);
    ExpectNear(first->Scale()->Vector3(), {1.2f, 1.1f, 1}, 0.01f);
    EXPECT_TRUE(Same(game.BakedAt(*first), picked));

    // A text sticker starts with its defaults; its text loses control characters and stops at 100.
    ASSERT_TRUE(game.Place("s0", -0.7f));
    EXPECT_TRUE(menu.textPanel->activeSelf());
    EXPECT_EQ(menu.textPanelInputField->text(), "CORVANE");
    EXPECT_EQ(menu.textPanelFontsDropdown->Value(), 0);
    EXPECT_FALSE(menu.textPanelBoldToggle->isOn());
    EXPECT_EQ(menu.textPanelCharacterSpacingSliderValueText->text(), "0.0");
    menu.textPanelInputField->SetText("GO\tFAST\x07" + std::string(120, 'X'));
    const std::string typed = "GOFAST" + std::string(94, 'X');
    EXPECT_EQ(menu.textPanelInputField->text(), typed);
    EXPECT_EQ(menu.decalText->Text(), typed);
    const int paintedBefore = game.PaintedPlaces();
    ASSERT_TRUE(game.ClickMenu("ActionButtons/ApplyStickerButton"));
    const int text = CarPaintDB::Instance()->FindStickerDataById("s0").cost().price;
    EXPECT_EQ(Stickers::Cash(), cash - roundel - text);
    ASSERT_EQ(Stickers::Saved().size(), 2u);
    const auto written = Stickers::Saved()[1];
    EXPECT_TRUE(written->IsText());
    EXPECT_EQ(written->Text(), typed);
    EXPECT_EQ(written->FontId(), "f0");
    EXPECT_GT(game.PaintedPlaces(), paintedBefore);

    // With 29 stickers one more may go on and the counter shows 30/30; the 31st is refused and
    // charges nothing.
    {
        auto list = std::make_shared<std::vector<std::shared_ptr<CarSticker>>>(Stickers::Saved());
        for (int i = 0; i < 27; ++i)
            list->push_back(MakeSticker("s4", first->Position()->Vector3(), first->Rotation()->Quaternion(),
                                        0.4f, first->Color()->Color()));
        Stickers::Record(Stickers::kCarId)->SetStickers(list);
    }
    ASSERT_TRUE(game.Place("s1", 0.8f));
    ASSERT_TRUE(game.ClickMenu("ActionButtons/ApplyStickerButton"));
    ASSERT_EQ(Stickers::Saved().size(), 30u);
    EXPECT_EQ(game.Text(std::string(kMenus) + "DecalPaint/CurrentStickersPanel/CountText"), "30/30");
    const int full = Stickers::Cash();
    ASSERT_TRUE(game.Place("s1", 0.5f));
    ASSERT_TRUE(game.ClickMenu("ActionButtons/ApplyStickerButton"));
    EXPECT_EQ(Stickers::Saved().size(), 30u);
    EXPECT_EQ(Stickers::Cash(), full);
    EXPECT_THAT(Stickers::Notices(), ::testing::Contains("You have reached the maximum number of stickers."));
    // The remove button cancels the sticker not applied.
    ASSERT_TRUE(game.ClickMenu("ActionButtons/RemoveStickerButton"));
    EXPECT_FALSE(menu.currentEditingPaintDecal);
    EXPECT_EQ(Stickers::Saved().size(), 30u);

    // The text sticker removed after the question: nothing is refunded, it leaves the texture.
    const int paintedWithText = game.PaintedPlaces();
    ASSERT_TRUE(game.TakeUp(1));
    ASSERT_TRUE(game.ClickMenu("ActionButtons/RemoveStickerButton"));
    ASSERT_TRUE(Stickers::AnswerDialog(true));
    game.world.Step();
    ASSERT_EQ(Stickers::Saved().size(), 29u);
    for (const auto& sticker : Stickers::Saved()) EXPECT_FALSE(sticker->IsText());
    EXPECT_EQ(Stickers::Cash(), full);
    EXPECT_LT(game.PaintedPlaces(), paintedWithText);
    EXPECT_FALSE(menu.currentEditingPaintDecal);
    EXPECT_EQ(game.Text(std::string(kMenus) + "DecalPaint/CurrentStickersPanel/CountText"), "29/30");

    // The record on disk holds the result.
    SaveSystem::SaveLocal(true);
    const auto saved = SaveSystem::DeserializeData(
        SaveSystem::GetDecryptedJsonFromPath(game.world.DataPath() / "Data.json"));
    const auto golf = SaveSystemExtensions::GetCar(saved->Cars(), Stickers::kCarId);
    ASSERT_TRUE(golf && golf->Stickers());
    ASSERT_EQ(golf->Stickers()->size(), 29u);
    auto& onDisk = *golf->Stickers()->front();
    EXPECT_EQ(onDisk.Id(), "s4");
    ExpectNear(onDisk.Scale()->Vector3(), {1.2f, 1.1f, 1}, 0.01f);
    EXPECT_TRUE(Near(onDisk.Color()->Color(), picked));
    EXPECT_EQ(golf->Stickers()->back()->Id(), "s1");
}

TEST(StickerEditor, TheGizmoGrabsOnlyAHandleUnderThePressAndKeepsOffTheBodyWhileTheRowsKeepTheirRules) {
    Stickers game;
    ASSERT_TRUE(game.ready);
    auto& menu = Stickers::Menu();
    auto& gizmo = Stickers::Handles();
    const int cash = Stickers::Cash();

    // An element of the interface over the car takes a press there: nothing is placed through it.
    ASSERT_TRUE(game.Choose("s4"));
    const Vector2 onCar = Stickers::ScreenOf(game.OnBody(0));
    engine::GameObject& cover = menu.gameObject().CreateChild("Cover");
    SceneWidgets::Place(
        cover, onCar - Vector2{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f}, {200, 200});
    cover.AddComponent<engine::ui::Image>();
    game.Tap(onCar);
    EXPECT_FALSE(menu.currentEditingPaintDecal);
    EXPECT_TRUE(menu.checkingCarBodyForAddSticker);
    engine::Destroy(cover);
    game.world.Step();

    // A white row starts white whatever the picker showed; another row takes the picker's colour.
    menu.colorPicker->SetColor({1, 0, 0, 1}, false);
    ASSERT_TRUE(game.Place("s4", 0));
    EXPECT_TRUE(Near(menu.currentEditingPaintDecal->color, Color::white()));
    ASSERT_TRUE(game.ClickMenu("ActionButtons/RemoveStickerButton"));  // cancelled: nothing charged
    EXPECT_EQ(Stickers::Cash(), cash);
    EXPECT_TRUE(Stickers::Saved().empty());
    menu.colorPicker->SetColor({0, 0, 1, 1}, false);
    ASSERT_TRUE(game.Place("s2", 0));
    EXPECT_TRUE(Near(menu.currentEditingPaintDecal->color, {0, 0, 1, 1}));
    // Choosing another row while placing changes the picture in place.
    ASSERT_TRUE(game.Choose("s5"));
    EXPECT_EQ(menu.currentEditingPaintDecal->texture,
              CarPaintDB::Instance()->FindStickerDataById("s5").sprite->texture);
    EXPECT_EQ(menu.currentEditingStickerId, "s5");

    auto& decal = *menu.currentEditingPaintDecal;
    const Vector3 placed = gizmo.transform().position();
    // Dragged off the car, the move handle leaves the sticker where it was.
    game.Drag(Stickers::ScreenOf(gizmo.moveHandleTransform->position()), {5, 5});
    ExpectNear(gizmo.transform().position(), placed, 1e-4f);
    ExpectNear(decal.transform().position(), placed, 1e-4f);
    // A press on the body beside the handles grabs nothing; the orbit camera stays on.
    game.Press(Stickers::ScreenOf(game.OnBody(0.9f)));
    EXPECT_EQ(gizmo.activeGizmo, Gizmo::ActiveGizmo::None);
    EXPECT_TRUE(GarageOrbitCamera::Instance()->enabled());
    game.Release();

    // The rotate handle: above the centre is 0 degrees, to the left 90.
    const Vector2 centre = Stickers::ScreenOf(gizmo.transform().position());
    struct Turn {
        Vector2 to;
        float degrees;
    };
    for (const Turn& turn : {Turn{{-150, 0}, 90}, Turn{{0, 150}, 0}}) {
        const Vector2 handle = Stickers::ScreenOf(gizmo.rotateHandleTransform->position());
        game.Drag(handle, centre + turn.to);
        EXPECT_NEAR(Angle360(gizmo.transform().eulerAngles().z), turn.degrees, 0.5f);
    }
    // A scale grab starts from the scale the last one left.
    gizmo.SetScale(1.2f, 1.1f, 1);
    game.Press(Stickers::ScreenOf(gizmo.scaleHandleTransform->position()));
    EXPECT_EQ(gizmo.activeGizmo, Gizmo::ActiveGizmo::Scale);
    ExpectNear(gizmo.scaleWhenClickDown, {1.2f, 1.1f, 1}, 1e-6f);
    EXPECT_FALSE(GarageOrbitCamera::Instance()->enabled()) << "no orbiting while a handle is held";
    game.Release();
    EXPECT_TRUE(GarageOrbitCamera::Instance()->enabled());
}

TEST(StickerEditor, AViewButtonFliesTheCameraToItsViewAndIgnoresPressesUntilThere) {
    Stickers game;
    ASSERT_TRUE(game.ready);
    auto& menu = Stickers::Menu();
    engine::Transform& camera = Stickers::Camera().transform();
    ASSERT_TRUE(game.ClickMenu("TopLeftEditTools/RearViewButton"));
    EXPECT_FALSE(EventSystemSingleton::Instance()->Active())
        << "the interface takes no input during the flight";
    menu.OnClickChangeCameraMode("left");  // ignored: a view change is running
    game.world.RunFor(0.6f);
    ExpectNear(camera.position(), menu.cameraModesRearOrbitTransform->position(), 0.05f);
    EXPECT_TRUE(EventSystemSingleton::Instance()->Active());
    EXPECT_TRUE(GarageOrbitCamera::Instance()->enabled());
    menu.OnClickChangeCameraMode("top");  // any other text is the front
    game.world.RunFor(0.6f);
    ExpectNear(camera.position(), menu.cameraModesFrontOrbitTransform->position(), 0.05f);
}

TEST(StickerEditor, CleaningAllAsksFirstRefundsNothingAndLeavingTheEditorPutsTheBodyBackOnTheCar) {
    Stickers game;
    ASSERT_TRUE(game.ready);
    auto& menu = Stickers::Menu();
    engine::Transform& body = game.body->renderer->transform();
    engine::Transform* car = &Stickers::ShownCar().transform();
    EXPECT_EQ(body.parent(), nullptr) << "taken out of the car while the editor is open";
    EXPECT_TRUE(Stickers::ShownCar().Rigidbody()->isKinematic());

    // Two stickers on the record, one of a row the catalogue no longer holds: it keeps its place in
    // the count but gets no row.
    {
        auto list = std::make_shared<std::vector<std::shared_ptr<CarSticker>>>();
        const auto at = game.body->Side(game.side, 0.2f);
        list->push_back(MakeSticker("s4", at.point, CarBody::Facing(game.side), 0.5f, {1, 0, 0, 1}));
        list->push_back(MakeSticker("s404", at.point, CarBody::Facing(game.side), 0.5f, {1, 0, 0, 1}));
        Stickers::Record(Stickers::kCarId)->SetStickers(list);
    }
    ASSERT_TRUE(game.Back());
    EXPECT_TRUE(body.IsChildOf(*car)) << "back under the car";
    EXPECT_EQ(body.parent(), menu.bodyTransformParent.get());
    EXPECT_EQ(body.GetSiblingIndex(), menu.bodyTransformSiblingIndex);
    EXPECT_FALSE(Stickers::ShownCar().Rigidbody()->isKinematic());
    ASSERT_TRUE(game.Click(std::string(kMenus) + "Customizations/DecalPaintButton"));
    game.world.Step();
    EXPECT_EQ(game.Text(std::string(kMenus) + "DecalPaint/CurrentStickersPanel/CountText"), "2/30");
    EXPECT_TRUE(menu.spawnedStickersScrollItems[0]->gameObject().activeSelf());
    ASSERT_GE(menu.spawnedStickersScrollItems.size(), 2u);
    EXPECT_FALSE(menu.spawnedStickersScrollItems[1]->gameObject().activeSelf());
    EXPECT_TRUE(Same(game.BakedAt(*Stickers::Saved()[0]), {1, 0, 0, 1}));

    // Choosing a row marks the row; the saved sticker being edited stays none until one is taken up.
    ASSERT_TRUE(game.Choose("s3"));
    EXPECT_EQ(menu.currentChosenStickerRowIndex, 3);
    EXPECT_EQ(menu.currentEditingStickerIndex, -1);
    // A taken-up sticker whose removal is declined stays on.
    ASSERT_TRUE(game.TakeUp(0));
    EXPECT_EQ(menu.currentEditingStickerIndex, 0);
    ASSERT_TRUE(game.ClickMenu("ActionButtons/RemoveStickerButton"));
    ASSERT_TRUE(Stickers::AnswerDialog(false));
    EXPECT_EQ(Stickers::Saved().size(), 2u);
    EXPECT_TRUE(menu.currentEditingPaintDecal) << "the edit goes on";
    ASSERT_TRUE(game.ClickMenu("ActionButtons/ApplyStickerButton"));

    const int cash = Stickers::Cash();
    ASSERT_TRUE(game.ClickMenu("CurrentStickersPanel/CleanAllButton"));
    EXPECT_EQ(Stickers::Saved().size(), 2u) << "nothing goes before the answer";
    ASSERT_TRUE(Stickers::AnswerDialog(true));
    game.world.Step();
    EXPECT_TRUE(Stickers::Saved().empty());
    EXPECT_EQ(Stickers::Cash(), cash);
    EXPECT_EQ(game.Text(std::string(kMenus) + "DecalPaint/CurrentStickersPanel/CountText"), "0/30");
    EXPECT_FALSE(menu.currentStickersPanelCleanAllButton->gameObject().activeSelf());
    EXPECT_EQ(game.PaintedPlaces(), 0);
}
