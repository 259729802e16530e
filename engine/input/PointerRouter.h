#pragma once
// Takes the first touch and the typed text to the interface widgets, as a finger on a phone would:
// a touch lands on the topmost raycastable graphic under it and reaches the widget that graphic
// belongs to. A button clicks and a toggle flips when the touch ends over it; a slider follows the
// finger; a scroll view scrolls with it; a dropdown steps to its next option; an input field takes
// the keyboard focus, and typed text, Backspace and Return go to it.
#include "engine/core/Object.h"
#include "engine/input/InputDevice.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class InputField;
class ScrollRect;
class Selectable;
}  // namespace engine::ui

namespace engine::input {

class PointerRouter {
public:
    // Runs once a frame, after the device's BeginFrame and before the frame's updates.
    void Route(const InputDevice& device);

    // The widget the touch holds down, none between touches.
    ui::Selectable* pressed() const { return pressed_.get(); }
    // The field that takes typed text.
    ui::InputField* focusedField() const { return focused_.get(); }

private:
    void Began(Vector2 point);
    void Moved(Vector2 point, Vector2 delta);
    void Ended(Vector2 point);
    void Type(const InputDevice& device);
    void Unfocus();

    Ref<ui::Selectable> pressed_;
    Ref<ui::ScrollRect> scrolling_;
    Ref<ui::InputField> focused_;
};

}  // namespace engine::input
