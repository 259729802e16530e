/*
 * Collects window events in the order they come and replays them once a frame into the key, text
 * and touch state that readers query. The press, release, move, text and focus-loss calls only
 * append to one queue, and BeginFrame drains it from the front. An event that would hide an
 * earlier one of the same frame stops the draining, and everything behind it waits too, so order
 * is kept. Held keys and the held pointer carry over between frames, while key edges and typed
 * text last for one.
 */
#include "engine/input/InputDevice.h"

#include <bitset>

namespace engine::input {

void InputDevice::PressKey(KeyCode key) {
    pending_.push_back({Kind::KeyDown, key, {}, {}});
}
void InputDevice::ReleaseKey(KeyCode key) {
    pending_.push_back({Kind::KeyUp, key, {}, {}});
}
void InputDevice::MovePointer(Vector2 position) {
    pending_.push_back({Kind::Move, KeyCode::None, position, {}});
}
void InputDevice::PressPointer(Vector2 position) {
    pending_.push_back({Kind::PointerDown, KeyCode::None, position, {}});
}
void InputDevice::ReleasePointer(Vector2 position) {
    pending_.push_back({Kind::PointerUp, KeyCode::None, position, {}});
}
void InputDevice::TypeText(const std::string& utf8) {
    pending_.push_back({Kind::Text, KeyCode::None, {}, utf8});
}
void InputDevice::ReleaseAll() {
    pending_.push_back({Kind::ReleaseAll, KeyCode::None, {}, {}});
}

void InputDevice::BeginFrame() {
    down_.reset();
    up_.reset();
    typed_.clear();
    // An ended or canceled touch stays readable for the frame that reports it and is dropped here,
    // at the start of the next.
    if (touching_ && (touch_.phase == TouchPhase::Ended || touch_.phase == TouchPhase::Canceled))
        touching_ = false;
    // Taken before the queue is drained, so several moves in one frame add up to a single delta.
    const Vector2 before = touch_.position;
    bool pointerPressed = false, pointerReleased = false, canceled = false;
    std::bitset<static_cast<size_t>(KeyCode::Count)> pressedNow;
    bool later = false;  // the rest waits for the next frame
    while (!later && !pending_.empty()) {
        Pending& e = pending_.front();
        const size_t k = Index(e.key);
        switch (e.kind) {
            case Kind::KeyDown:
                if (up_[k]) {  // pressed again after a release this frame: next frame
                    later = true;
                    break;
                }
                // A repeated KeyDown for a key already held raises no second down edge.
                if (!held_[k]) {
                    held_[k] = true;
                    down_[k] = true;
                    pressedNow[k] = true;
                }
                break;
            case Kind::KeyUp:
                // With W pressed and released between two frames, the first frame reads down and
                // held. The release stays at the front of the queue, and the second frame reads
                // up.
                if (pressedNow[k]) {  // held for this frame, let go in the next
                    later = true;
                    break;
                }
                if (held_[k]) {
                    held_[k] = false;
                    up_[k] = true;
                }
                break;
            case Kind::Move:
                pointer_ = e.position;
                // Moves without a held button change only the pointer position, so after a release
                // the touch keeps the point where it ended.
                if (pointerHeld_) touch_.position = e.position;
                break;
            case Kind::PointerDown:
                if (pointerReleased) {
                    later = true;
                    break;
                }
                pointer_ = e.position;
                if (!pointerHeld_) {
                    pointerHeld_ = true;
                    pointerPressed = true;
                    touching_ = true;
                    touch_ = Touch{0, e.position, {0, 0}, TouchPhase::Began};
                }
                break;
            case Kind::PointerUp:
                if (pointerPressed) {
                    later = true;
                    break;
                }
                pointer_ = e.position;
                if (pointerHeld_) {
                    pointerHeld_ = false;
                    pointerReleased = true;
                    touch_.position = e.position;
                }
                break;
            case Kind::Text:
                typed_ += e.text;
                break;
            case Kind::ReleaseAll:
                if (pressedNow.any() || pointerPressed) {
                    later = true;
                    break;
                }
                // The up edges are copied from the held keys before those are cleared; the other
                // way round no release would be seen.
                up_ |= held_;
                held_.reset();
                if (pointerHeld_) {
                    pointerHeld_ = false;
                    canceled = true;
                }
                break;
        }
        // A deferred event stays at the front and is the first one looked at in the next frame.
        if (!later) pending_.pop_front();
    }
    if (!touching_) return;
    // A new touch keeps phase Began and a zero delta, even if moves in the same frame have already
    // shifted its position.
    if (pointerPressed) return;  // Began
    touch_.deltaPosition = touch_.position - before;
    if (canceled)
        touch_.phase = TouchPhase::Canceled;
    else if (pointerReleased)
        touch_.phase = TouchPhase::Ended;
    else
        touch_.phase = touch_.deltaPosition.x != 0 || touch_.deltaPosition.y != 0 ? TouchPhase::Moved
                                                                                  : TouchPhase::Stationary;
}

}  // namespace engine::input
