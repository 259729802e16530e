#pragma once
// The desktop window the game is played in: an SDL2 window with an OpenGL 3.3 core context, the
// renderer that draws the scenes into it, and the keyboard and mouse that reach the game through the
// interface (the mouse is the first touch, the keyboard presses the on-screen controls, Escape is
// the device's back key). The interface is laid out on the reference resolution: the screen the
// engine reports is 1080 pixels high and as wide as the window's shape asks, and is scaled to the
// window's real size.
#include <memory>
#include <string>

#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/PointerRouter.h"

namespace engine {
class Texture2D;
}

namespace engine::display {

class GlRenderer;

class Display {
public:
    static constexpr int kReferenceHeight = 1080;

    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Curbside";
        // Shown as a normal desktop window (false: hidden, for benchmarks).
        bool shown = true;
    };

    // Whether the environment names a display a window can open on.
    static bool DisplayAvailable();
    // The window, or none (with a log line saying why) when no display or no OpenGL 3.3 is at hand.
    static std::unique_ptr<Display> Open(const Options& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Takes the window's events to the input device; false once the player closed the window.
    bool PumpEvents();
    // Before a frame's updates: this frame's input reaches the interface and the drive controls.
    void BeginFrame();
    // Draws the frame into the back buffer, and shows it.
    void Render();
    void Swap();
    // Waits until the GPU has drawn everything asked of it.
    void Finish();
    // The picture of the last Render, bottom row first.
    std::shared_ptr<Texture2D> Capture() const;
    // Changes the window's size, as the player dragging its border would.
    void Resize(int width, int height);

    // The window's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // A point of the window (pixels from the top-left) in interface pixels.
    Vector2 ToInterface(float windowX, float windowY) const;

    input::InputDevice& input() { return input_; }
    input::PointerRouter& pointer() { return pointer_; }
    input::KeyBindings& keys() { return keys_; }
    GlRenderer& renderer() { return *renderer_; }
    const std::string& glVersion() const { return glVersion_; }

private:
    Display() = default;
    void ApplyReferenceScreen();

    void* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    input::InputDevice input_;
    input::PointerRouter pointer_;
    input::KeyBindings keys_;
    int width_ = 0, height_ = 0;
    std::string glVersion_;
};

}  // namespace engine::display
