#pragma once
// The keyboard and pointer of a desktop window. The window hands over what happens between two
// frames; BeginFrame turns it into the state the frame reads. A press and a release of the same key
// or of the pointer that arrive between the same two frames are spread over two frames, so a quick
// click or tap is still seen pressed for one frame.
#include <bitset>
#include <deque>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen; the mouse is finger 0. Positions are interface pixels, origin at the
// lower left, as rect transforms lay out.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class InputDevice {
public:
    // From the window, between frames.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void MovePointer(Vector2 position);
    void PressPointer(Vector2 position);
    void ReleasePointer(Vector2 position);
    void TypeText(const std::string& utf8);
    // The window lost the keyboard and mouse: everything held is let go.
    void ReleaseAll();

    // At the start of a frame.
    void BeginFrame();

    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    bool anyKeyDown() const { return down_.any(); }
    // Characters typed this frame (UTF-8).
    const std::string& inputString() const { return typed_; }

    // The mouse as the first touch: 1 while its button is held and in the frame it is let go.
    int touchCount() const { return touching_ ? 1 : 0; }
    const Touch& GetTouch() const { return touch_; }
    Vector2 pointerPosition() const { return pointer_; }

private:
    enum class Kind { KeyDown, KeyUp, Move, PointerDown, PointerUp, Text, ReleaseAll };
    struct Pending {
        Kind kind;
        KeyCode key = KeyCode::None;
        Vector2 position;
        std::string text;
    };
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }

    std::deque<Pending> pending_;
    std::bitset<static_cast<size_t>(KeyCode::Count)> held_, down_, up_;
    std::string typed_;
    bool touching_ = false;
    bool pointerHeld_ = false;
    Touch touch_;
    Vector2 pointer_;
};

}  // namespace engine::input
