/*
 * Opens an SDL window with an OpenGL context and carries events one way and pictures the other.
 * PumpEvents stores what the player did in the input device, BeginFrame passes it on to the
 * interface and the key bindings, Render draws into the back buffer and Swap shows it. Mouse
 * positions are turned into reference pixels on the way in, while drawing uses the real drawable
 * size. A failed start is logged and gives no window, so the caller can go on headless.
 */
#include "engine/display/Display.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/display/GlRenderer.h"
#include "engine/input/Pointer.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture2D.h"

namespace engine::display {

namespace {
using input::KeyCode;

KeyCode KeyOf(SDL_Keycode key) {
    // Letters and digits are mapped by distance, SDLK_c to A + 2, so KeyCode has to keep each
    // group consecutive and in order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        default:
            return KeyCode::None;
    }
}
}  // namespace

bool Display::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<Display> Display::Open(const Options& options) {
    if (!DisplayAvailable()) {
        Log::Info("Display: no display is set (DISPLAY or WAYLAND_DISPLAY); running headless");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Display: the window system did not start: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<Display> display(new Display());
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (options.shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    auto* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!window) {
        Log::Error(std::string("Display: the window did not open: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    display->window_ = window;
    display->context_ = SDL_GL_CreateContext(window);
    if (!display->context_) {
        Log::Error(std::string("Display: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    // Swapping does not wait for the screen's refresh, so it puts no limit on the frame rate.
    SDL_GL_SetSwapInterval(0);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which a std::string must not be built from.
    display->glVersion_ = version ? version : "";
    try {
        // The renderer builds its shaders in its constructor, which needs the context created
        // above to be current. A shader that fails to build arrives here as an exception.
        display->renderer_ = std::make_unique<GlRenderer>();
    } catch (const std::exception& e) {
        Log::Error(std::string("Display: ") + e.what());
        return nullptr;
    }
    SDL_GL_GetDrawableSize(window, &display->width_, &display->height_);
    display->ApplyReferenceScreen();
    display->keys_ = input::KeyBindings::FromResources();
    SDL_StartTextInput();
    Log::Info("Display: " + std::to_string(display->width_) + "x" + std::to_string(display->height_) +
              " window, OpenGL " + display->glVersion_ + " on " + (renderer ? renderer : "?"));
    return display;
}

Display::~Display() {
    if (context_) {
        // The renderer's destructor deletes OpenGL objects, so it has to run while the context
        // still exists.
        renderer_.reset();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Display::ApplyReferenceScreen() {
    // The height is fixed and the width follows the window's shape: 1280x720 gives 1920x1080, and
    // 1000x800 gives 1350x1080. The max keeps a window of height 0 from dividing by zero.
    const int referenceWidth =
        static_cast<int>(std::lround(static_cast<double>(kReferenceHeight) * width_ / std::max(height_, 1)));
    if (Screen::width() != referenceWidth || Screen::height() != kReferenceHeight)
        Screen::SetSize(referenceWidth, kReferenceHeight);
}

Vector2 Display::ToInterface(float windowX, float windowY) const {
    // SDL reports mouse positions in window points; the drawable may be larger on dense screens.
    int pointsWidth = width_, pointsHeight = height_;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &pointsWidth, &pointsHeight);
    // One factor serves both axes, and y turns from downwards to upwards. In a window 720 points
    // high the factor is 1.5, so the point (640, 180) becomes (960, 810).
    const float toReference = static_cast<float>(kReferenceHeight) / std::max(pointsHeight, 1);
    return {windowX * toReference, (static_cast<float>(pointsHeight) - windowY) * toReference};
}

bool Display::PumpEvents() {
    bool open = true;
    SDL_Event e;
    // The queue is emptied even after a quit event, so the input that came with it still arrives.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
                    ApplyReferenceScreen();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Key and button releases may go to another window once the focus is lost;
                    // without this they would stay held.
                    input_.ReleaseAll();
                }
                break;
            case SDL_KEYDOWN:
                // The system repeats a key that is held down; only the first event counts as a
                // press.
                if (!e.key.repeat)
                    if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None) input_.PressKey(k);
                break;
            case SDL_KEYUP:
                if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None) input_.ReleaseKey(k);
                break;
            case SDL_TEXTINPUT:
                input_.TypeText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                input_.MovePointer(
                    ToInterface(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_.PressPointer(
                        ToInterface(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_.ReleasePointer(
                        ToInterface(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            default:
                break;
        }
    }
    return open;
}

void Display::BeginFrame() {
    // Repeated every frame, so that a screen size set elsewhere in the meantime is put back to the
    // window's shape.
    ApplyReferenceScreen();
    input_.BeginFrame();
    input::Pointer::Report(input_);
    // What a widget's listeners throw is the game's fault, not the input's: logged, as the engine
    // logs what escapes a lifecycle callback, and the frame goes on.
    try {
        pointer_.Route(input_);
    } catch (const std::exception& e) {
        Log::Exception(std::string("Display: a touch's listener: ") + e.what());
    }
    // A separate try, so that a listener failing on a touch does not cost the frame its keys.
    try {
        keys_.Apply(input_);
    } catch (const std::exception& e) {
        Log::Exception(std::string("Display: a key's listener: ") + e.what());
    }
}

void Display::Render() {
    renderer_->Draw(width_, height_);
}

void Display::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Display::Finish() {
    glFinish();
}

std::shared_ptr<Texture2D> Display::Capture() const {
    auto picture = std::make_shared<Texture2D>(width_, height_);
    std::vector<Color32> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // Rows are packed without gaps, as the pixel vector expects them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the picture only between Render and Swap; after a swap its content is
    // undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Blending also changes the buffer's alpha: a layer of 0.5 over an opaque pixel leaves 0.75.
    // The picture is meant to be opaque.
    for (auto& p : pixels) p.a = 255;
    picture->SetPixels32(std::move(pixels));
    return picture;
}

void Display::Resize(int width, int height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
    // The window system confirms with a size event; a window manager may refuse, so read it back.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
    // If the window system confirms a different size later, PumpEvents takes it up from the size
    // event.
    ApplyReferenceScreen();
}

}  // namespace engine::display
