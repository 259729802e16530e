#pragma once
// The game played in a real window on a virtual X display: a fresh engine, the SDL2 window with its
// OpenGL renderer on the software rasterizer, and a player's mouse and keyboard reaching it as
// window-system events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Xvfb.h"
#include "engine/core/Engine.h"
#include "engine/display/Desktop.h"
#include "engine/display/GlRenderer.h"
#include "engine/display/Matrix4.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"

struct WindowGame {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    Xvfb xvfb{kWidth, kHeight};
    engine::testing::TestWorld world;
    // The run's window, which its runtime owns.
    engine::display::Display* display = nullptr;

    WindowGame() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (xvfb.running())
            display = engine::display::Desktop::AddTo(world.runtime(),
                                                      {true, false, {kWidth, kHeight, "Curbside", true}})
                          .display();
    }

    // One frame as the game plays it in its window; drawn when `draw`.
    void Frame(bool draw = true, float dt = engine::testing::TestWorld::kFrame) {
        display->PumpEvents();
        display->BeginFrame();
        world.Step(dt);
        if (draw) {
            display->Render();
            display->Swap();
        }
    }
    void Frames(int count, bool draw = false) {
        for (int i = 0; i < count; ++i) Frame(draw || i == count - 1);
    }

    // The frame as the window shows it now, kept as a PNG beside the test for a person to look at.
    std::shared_ptr<engine::Texture2D> Screenshot(const std::string& name) {
        display->Render();
        auto picture = display->Capture();
        display->Swap();
        const auto folder = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(folder);
        const auto png = picture->EncodeToPNG();
        engine::Files::WriteAllAtomic(folder / (name + ".png"), std::string(png.begin(), png.end()));
        return picture;
    }

    // An interface point (reference pixels, origin lower left) in window pixels (origin top left).
    engine::Vector2 ToWindow(engine::Vector2 ui) const {
        const float scale =
            static_cast<float>(display->height()) / engine::display::Display::kReferenceHeight;
        return {ui.x * scale, static_cast<float>(display->height()) - ui.y * scale};
    }
    // The pixel of a screenshot under an interface point.
    engine::Color32 PixelAt(const engine::Texture2D& picture, engine::Vector2 ui) const {
        const engine::Vector2 w = ToWindow(ui);
        return picture.GetPixel32(static_cast<int>(w.x), display->height() - 1 - static_cast<int>(w.y));
    }

    // The mouse's left button going down or up, or the mouse moving, at an interface point.
    void Mouse(Uint32 type, engine::Vector2 ui) {
        const engine::Vector2 w = ToWindow(ui);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(w.x);
            e.motion.y = static_cast<int>(w.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(w.x);
            e.button.y = static_cast<int>(w.y);
        }
        SDL_PushEvent(&e);
    }
    // The mouse pressed at `from`, moved by `step` in each of `moves` frames, and let go there.
    void Drag(engine::Vector2 from, engine::Vector2 step, int moves) {
        Mouse(SDL_MOUSEMOTION, from);
        Mouse(SDL_MOUSEBUTTONDOWN, from);
        Frames(2);
        for (int i = 1; i <= moves; ++i) {
            Mouse(SDL_MOUSEMOTION, from + step * static_cast<float>(i));
            Frames(1);
        }
        Mouse(SDL_MOUSEBUTTONUP, from + step * static_cast<float>(moves));
    }
    // A player's mouse: moves to the point, presses and lets go.
    void Click(engine::Vector2 ui) {
        Mouse(SDL_MOUSEMOTION, ui);
        Mouse(SDL_MOUSEBUTTONDOWN, ui);
        Mouse(SDL_MOUSEBUTTONUP, ui);
    }
    // A player's key, pressed or let go.
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    // Where a world point lands in the window (pixels from the lower left), through the main camera.
    bool Project(engine::Vector3 world, engine::Vector2& pixel) const {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return false;
        const auto& eye = camera->transform();
        const auto clip =
            (engine::display::Matrix4::Perspective(camera->fieldOfView(),
                                                   static_cast<float>(display->width()) / display->height(),
                                                   camera->nearClipPlane(), camera->farClipPlane()) *
             engine::display::Matrix4::View(eye.position(), eye.rotation()))
                .Apply(world);
        if (clip[3] <= 0) return false;
        pixel = {(clip[0] / clip[3] * 0.5f + 0.5f) * display->width(),
                 (clip[1] / clip[3] * 0.5f + 0.5f) * display->height()};
        return pixel.x >= 0 && pixel.y >= 0 && pixel.x < display->width() && pixel.y < display->height();
    }
};

// Whether two pixels match within a few steps of rounding.
inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
