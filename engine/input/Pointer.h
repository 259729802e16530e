#pragma once
// The player's primary pointer as the game's components read it: the mouse's left button or the
// first finger, with its position in screen pixels (from the lower left, as cameras and rect
// transforms count them). The window reports it before each frame; a test reports it as a player
// would. A press or a release is seen for the one frame it happened in; the movement since the
// last frame is the delta.
#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"

namespace engine::input {

class InputDevice;

class Pointer {
public:
    static void AddTo(Runtime& runtime);
    // At the end of each frame: the frame's press, release and movement are over.
    static void EndFrame();

    // Reports, between frames.
    static void Press(Vector2 position);
    static void MoveTo(Vector2 position);
    static void Release();
    // The device's first touch as it stands in this frame (the window calls it before the frame).
    static void Report(const InputDevice& device);

    // Held down now.
    static bool held();
    // Went down, or up, in this frame.
    static bool down();
    static bool up();
    static Vector2 position();
    // The movement since the last frame, in pixels.
    static Vector2 delta();
    // Fingers on the screen: 1 while the pointer is held, else 0.
    static int touchCount();
    // Whether more than one finger may count (only the first finger is read either way).
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine::input
