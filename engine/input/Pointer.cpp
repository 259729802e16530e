/*
 * Keeps the primary pointer's state for the current runtime and answers the components' queries
 * from it. Reports arrive between frames through Press, MoveTo and Release, or through Report,
 * which derives them from an input device. EndFrame then clears the edges and the movement but
 * leaves the position and the hold.
 */
#include "engine/input/Pointer.h"

#include "engine/input/InputDevice.h"

namespace engine::input {

namespace {
struct PointerState : Facility {
    bool held = false;
    bool down = false;
    bool up = false;
    Vector2 position;
    Vector2 delta;
    bool multiTouch = true;
};

PointerState& State() {
    return Runtime::Current().Get<PointerState>();
}
}  // namespace

void Pointer::AddTo(Runtime& runtime) {
    runtime.Add<PointerState>();
}

void Pointer::EndFrame() {
    PointerState& state = State();
    state.down = state.up = false;
    state.delta = {0, 0};
}

void Pointer::Press(Vector2 position) {
    PointerState& state = State();
    // A second press while held only updates the position, so the down edge is not raised twice.
    if (!state.held) {
        state.held = state.down = true;
        state.delta = {0, 0};
    }
    state.position = position;
}

void Pointer::MoveTo(Vector2 position) {
    PointerState& state = State();
    // Moves add up until EndFrame: from (10,10) to (14,10) and then (15,12) gives a delta of
    // (5,2).
    state.delta = state.delta + (position - state.position);
    state.position = position;
}

void Pointer::Release() {
    PointerState& state = State();
    if (!state.held) return;
    state.held = false;
    state.up = true;
}

void Pointer::Report(const InputDevice& device) {
    const bool touching = device.touchCount() > 0;
    const TouchPhase phase = device.GetTouch().phase;
    // A touch in its last frame is still counted by the device but no longer held, which is what
    // raises the up edge here.
    const bool held = touching && phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
    const Vector2 at = touching ? device.GetTouch().position : device.pointerPosition();
    if (held && !Pointer::held())
        Press(at);
    else
        MoveTo(at);
    // Harmless in idle frames, because Release returns early when nothing is held.
    if (!held) Release();
}

bool Pointer::held() {
    return State().held;
}
bool Pointer::down() {
    return State().down;
}
bool Pointer::up() {
    return State().up;
}
Vector2 Pointer::position() {
    return State().position;
}
Vector2 Pointer::delta() {
    return State().delta;
}
int Pointer::touchCount() {
    return State().held ? 1 : 0;
}
bool Pointer::multiTouchEnabled() {
    return State().multiTouch;
}
void Pointer::SetMultiTouchEnabled(bool enabled) {
    State().multiTouch = enabled;
}

}  // namespace engine::input
