// The game in its window, played with the mouse and the keyboard as a person would.
#include <gtest/gtest.h>

#include "Car/CarBehaviour.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/SettingsScreen.h"
#include "WindowBoot.h"
#include "WindowGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
namespace ui = engine::ui;

bool BootToMainMenu(WindowGame& game) {
    return window_boot::ToMainMenu([&] { game.Frame(false); });
}

// The buttons a player can press now, each with the point of it that shows its own plain image.
struct ShownButton {
    ui::Button* button;
    engine::Vector2 point;
    const ui::Image* image;
};
std::vector<ShownButton> ShownButtons() {
    std::vector<ShownButton> out;
    for (ui::Button* button : engine::FindObjectsOfType<ui::Button>()) {
        if (!button->IsReachable()) continue;
        const ui::Rect r = ui::RectTransform::Of(button->gameObject()).rect();
        // Near a corner, where labels rarely are.
        const engine::Vector2 point{r.x + r.width * 0.1f, r.y + r.height * 0.15f};
        if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(engine::Screen::width()) ||
            point.y >= static_cast<float>(engine::Screen::height()))
            continue;  // laid out off the screen
        auto hits = ui::GraphicRaycaster::RaycastAll(point);
        if (hits.empty()) continue;
        auto* image = dynamic_cast<const ui::Image*>(hits.front());
        if (!image || image->sprite() || image->effectiveAlpha() < 1 || image->color().a < 1) continue;
        if (hits.front()->gameObject().GetComponentInParent<ui::Button>() != button) continue;
        out.push_back({button, point, image});
    }
    return out;
}
}  // namespace

TEST(WindowPlay, TheMainMenuShowsItsButtonsWhereTheirRectsSayAndTheMouseClicksThem) {
    WindowGame game;
    ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_NE(game.display, nullptr);
    EXPECT_EQ(engine::Screen::height(), engine::display::Display::kReferenceHeight);
    EXPECT_EQ(engine::Screen::width(), 1920);
    ASSERT_TRUE(BootToMainMenu(game));

    // The first start asks how to play. Its texts are drawn: each changes the picture where it is.
    game.Frames(10, true);
    auto signIn = game.Screenshot("sign-in");
    int checkedTexts = 0;
    for (ui::Text* text : engine::FindObjectsOfType<ui::Text>()) {
        if (!text->IsDrawn() || text->visibleText().size() < 3) continue;
        const ui::Rect r = text->rectTransform().rect();
        // Only a text of another colour than the plain image under it can be seen.
        const ui::Image* under = nullptr;
        bool covered = false;
        for (ui::Graphic* hit : ui::GraphicRaycaster::RaycastAll(r.center())) {
            if (hit == text) continue;
            if (ui::GraphicRaycaster::DrawsOver(hit->gameObject(), text->gameObject())) {
                covered = true;  // a popup lies over it
                break;
            }
            if ((under = dynamic_cast<const ui::Image*>(hit))) break;
        }
        if (covered) continue;
        if (!under || under->sprite() ||
            Near(engine::Color32::From(under->color()), engine::Color32::From(text->color()), 24))
            continue;
        text->SetEnabled(false);
        game.display->Render();
        auto without = game.display->Capture();
        text->SetEnabled(true);
        int changed = 0;
        for (float y = r.y; y < r.yMax(); y += 1.5f)
            for (float x = r.x; x < r.xMax(); x += 1.5f)
                changed += !Near(game.PixelAt(*signIn, {x, y}), game.PixelAt(*without, {x, y}), 0);
        EXPECT_GT(changed, 10) << "the letters of \"" << text->visibleText() << "\" are not drawn";
        ++checkedTexts;
    }
    EXPECT_GE(checkedTexts, 2);

    // The player clicks "guest" with the mouse.
    auto* guest = engine::GameObject::Find("GuestLoginButton");
    ASSERT_NE(guest, nullptr);
    auto* guestButton = guest->GetComponent<ui::Button>();
    ASSERT_TRUE(guestButton->IsReachable());
    int guestClicks = 0;
    guestButton->onClick.AddListener([&] { ++guestClicks; });
    game.Click(ui::RectTransform::Of(*guest).rect().center());
    game.Frames(3, true);
    EXPECT_EQ(guestClicks, 1);
    // The welcome of the main-menu tutorial plays out. The tutorial then leads into the garage; this
    // player comes back with it over, to the menu as it is every day, and closes the sequel's popup.
    game.Frames(60 * 12);
    SaveSystem::PlayerData()->TutorialData()->SetTutorialCompleted(true);
    SceneLoader::Instance()->ChangeScene("MainMenu");
    for (int i = 0; i < 60 * 30 && (SceneLoader::Instance()->isChanging() ||
                                    SceneDeterminer::SceneType() != SceneType::MainMenu);
         ++i)
        game.Frames(1);
    game.Frames(60 * 3);
    if (auto* close = engine::GameObject::Find("Canvas/Popups/Tremjo2Popup/Content/Panel/CloseButton");
        close && close->activeInHierarchy()) {
        game.Click(ui::RectTransform::Of(*close).rect().center());
        game.Frames(60 * 2, true);
    }

    // The buttons are drawn where their rects say, in the window as it opens and resized to
    // another shape, where the reference screen widens or narrows with it.
    auto checkButtons = [&](const std::string& shot) {
        auto picture = game.Screenshot(shot);
        const auto buttons = ShownButtons();
        ASSERT_GE(buttons.size(), 3u) << "the main menu shows too few plain buttons to check";
        for (const auto& shown : buttons) {
            const engine::Color32 expected = engine::Color32::From(shown.image->color());
            const engine::Color32 seen = game.PixelAt(*picture, shown.point);
            EXPECT_TRUE(Near(seen, expected))
                << shown.button->gameObject().name() << " at (" << shown.point.x << ", " << shown.point.y
                << "): drawn " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << ", its image is "
                << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
            // Just outside its rectangle what lies there shows, not the button.
            const ui::Rect r = ui::RectTransform::Of(shown.button->gameObject()).rect();
            const engine::Vector2 outside{r.x - 6, r.y + r.height * 0.5f};
            const auto hits = ui::GraphicRaycaster::RaycastAll(outside);
            auto* under = hits.empty() ? nullptr : dynamic_cast<const ui::Image*>(hits.front());
            if (under && !under->sprite() && under->effectiveAlpha() >= 1 &&
                !Near(engine::Color32::From(under->color()), expected)) {
                EXPECT_TRUE(Near(game.PixelAt(*picture, outside), engine::Color32::From(under->color())))
                    << "left of " << shown.button->gameObject().name();
            }
        }
    };
    checkButtons("main-menu");
    game.display->Resize(960, 720);
    game.Frames(3, true);
    EXPECT_EQ(engine::Screen::width(), 1440);
    EXPECT_EQ(engine::Screen::height(), 1080);
    checkButtons("main-menu-960x720");

    // The main screen's settings button, clicked with the mouse, opens the settings; Escape, the
    // device's back key, goes back to the main screen.
    auto* settings = engine::GameObject::Find("SettingsButton");
    ASSERT_NE(settings, nullptr);
    game.Click(ui::RectTransform::Of(*settings).rect().center());
    game.Frames(30);
    EXPECT_TRUE(SettingsScreen::Instance()->isOpen);
    EXPECT_FALSE(MainScreen::Instance()->isOpen);
    game.Key(SDLK_ESCAPE, true);
    game.Key(SDLK_ESCAPE, false);
    game.Frames(30);
    EXPECT_FALSE(SettingsScreen::Instance()->isOpen);
    EXPECT_TRUE(MainScreen::Instance()->isOpen);
}

TEST(WindowPlay, TheKeyboardDrivesTheCarAcrossTheScreenInAFreeDrive) {
    WindowGame game;
    ASSERT_TRUE(game.xvfb.running()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_NE(game.display, nullptr);
    ASSERT_TRUE(BootToMainMenu(game));
    ASSERT_TRUE(window_boot::ToFreeDrive([&] { game.Frame(false); }));
    game.Frames(120);  // the car settles and the follow camera catches up
    CarBehaviour* car = InGameManager::Instance()->localVehicleBehaviour.get();
    ASSERT_NE(car, nullptr);

    // The car is on screen, in its paint.
    auto paintSeenAround = [&](const engine::Texture2D& picture, engine::Vector2 at) {
        int painted = 0;
        for (int dy = -40; dy <= 40; dy += 2)
            for (int dx = -60; dx <= 60; dx += 2) {
                const auto p = picture.GetPixel32(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                painted += p.r > 80 && p.r > 2 * p.g && p.r > 2 * p.b;
            }
        return painted;
    };
    const engine::Vector3 start = car->transform().position();
    engine::Vector2 before;
    ASSERT_TRUE(game.Project(start, before)) << "the car is not in the camera's view";
    auto first = game.Screenshot("free-drive-start");
    EXPECT_GT(paintSeenAround(*first, before), 20) << "the car's paint is not drawn where the car is";

    // A drive starts with the engine off: I starts it, then gas (the up arrow) for three seconds.
    game.Key(SDLK_i, true);
    game.Frames(2);
    game.Key(SDLK_i, false);
    game.Frames(2);
    ASSERT_TRUE(car->CarController()->engineRunning) << "the engine key did not start the engine";
    game.Key(SDLK_UP, true);
    game.Frames(180);
    game.Key(SDLK_UP, false);
    game.Frames(2);
    const engine::Vector3 end = car->transform().position();
    EXPECT_GT((end - start).magnitude(), 3.0f) << "the car did not move";

    engine::Vector2 after;
    ASSERT_TRUE(game.Project(end, after)) << "the camera lost the car";
    auto second = game.Screenshot("free-drive-moved");
    EXPECT_GT(paintSeenAround(*second, after), 20) << "the car's paint is not drawn where the car went";
    // The world moved past: the pictures differ.
    int changed = 0;
    for (int y = 0; y < second->height(); y += 4)
        for (int x = 0; x < second->width(); x += 4)
            changed += !Near(first->GetPixel32(x, y), second->GetPixel32(x, y));
    EXPECT_GT(changed, 200) << "the screen did not change while the car drove";
}
