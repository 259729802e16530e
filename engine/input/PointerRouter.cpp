/*
 * Delivers the device's touch and typed text to the widgets under the finger. Began picks the
 * widget, the scroll view and the focused field, Moved drags a slider or scrolls, and Ended
 * releases the widget and performs its click. These choices last for the whole touch, so a finger
 * that slides elsewhere still drives what it first landed on. The focus outlives the touch and
 * ends on Return, on a touch elsewhere or when the field becomes inactive.
 */
#include "engine/input/PointerRouter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::input {

namespace {
ui::Graphic* TopmostAt(Vector2 point) {
    // While the event system takes no input a touch hits nothing, so a touch that begins then also
    // clears the focus.
    if (!ui::EventSystem::InputEnabled()) return nullptr;
    auto hits = ui::GraphicRaycaster::RaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

// The slider's value under the point: along its longer side, from its lower or left end.
float SliderValueAt(const ui::Slider& slider, Vector2 point) {
    const ui::Rect r = ui::RectTransform::Of(slider.gameObject()).rect();
    // For a slider at x 100 and 200 wide, a point at x 150 gives t = 0.25; with values from 0 to
    // 10 that is 2.5. A side of zero length divides by 1 instead.
    float t = r.width >= r.height ? (point.x - r.x) / (r.width > 0 ? r.width : 1)
                                  : (point.y - r.y) / (r.height > 0 ? r.height : 1);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return slider.minValue() + (slider.maxValue() - slider.minValue()) * t;
}

// Drops the last character of UTF-8 text.
std::string WithoutLastCharacter(const std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx. They are skipped back to the lead byte,
    // which the substr then drops with them, so the two bytes of "é" go together. Empty text stays
    // empty.
    size_t end = s.size();
    while (end > 0 && (static_cast<unsigned char>(s[end - 1]) & 0xC0) == 0x80) --end;
    return s.substr(0, end > 0 ? end - 1 : 0);
}
}  // namespace

void PointerRouter::Route(const InputDevice& device) {
    // Typing goes to the field that had the focus when it was typed, not to one the same frame's
    // touch gives the focus to.
    ui::InputField* typedInto = focused_.get();
    if (device.touchCount() > 0) {
        const Touch& touch = device.GetTouch();
        switch (touch.phase) {
            case TouchPhase::Began:
                Began(touch.position);
                break;
            case TouchPhase::Moved:
                Moved(touch.position, touch.deltaPosition);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                // The last movement can arrive in the same frame as the release, so it is applied
                // before the touch ends.
                Moved(touch.position, touch.deltaPosition);
                Ended(touch.position);
                break;
            case TouchPhase::Canceled:
                // A canceled touch releases the widget without clicking it.
                if (auto* s = pressed_.get()) s->PointerUp();
                pressed_.reset();
                scrolling_.reset();
                break;
        }
    }
    // Text is dropped if this frame's touch moved or ended the focus.
    if (typedInto && typedInto == focused_.get()) Type(device);
}

void PointerRouter::Began(Vector2 point) {
    pressed_.reset();
    scrolling_.reset();
    ui::Graphic* hit = TopmostAt(point);
    ui::Selectable* widget = hit ? hit->gameObject().GetComponentInParent<ui::Selectable>() : nullptr;
    // A widget that refuses the press is treated as not hit, but its graphic can still lead to a
    // scroll view below.
    if (widget && !widget->PointerDown()) widget = nullptr;
    pressed_ = widget;
    if (auto* field = dynamic_cast<ui::InputField*>(widget)) {
        if (focused_.get() != field) Unfocus();
        // Typing an empty string changes no text; its result tells whether the field accepts input
        // and may take the focus.
        if (field->Type("")) focused_ = field;
    } else {
        Unfocus();
    }
    if (auto* slider = dynamic_cast<ui::Slider*>(widget)) slider->DragTo(SliderValueAt(*slider, point));
    if (!widget && hit) scrolling_ = hit->gameObject().GetComponentInParent<ui::ScrollRect>();
    // A press on a widget inside a scroll view can still scroll it. A pressed slider is the
    // exception, since Moved returns before the scrolling.
    if (widget && !scrolling_) scrolling_ = widget->gameObject().GetComponentInParent<ui::ScrollRect>();
}

void PointerRouter::Moved(Vector2 point, Vector2 delta) {
    if (auto* slider = dynamic_cast<ui::Slider*>(pressed_.get())) {
        slider->DragTo(SliderValueAt(*slider, point));
        return;
    }
    ui::ScrollRect* scroll = scrolling_.get();
    if (!scroll || !scroll->content || (delta.x == 0 && delta.y == 0)) return;
    // The content moves with the finger: dragging up shows what lies further down.
    const ui::Rect view = ui::RectTransform::Of(scroll->gameObject()).rect();
    const ui::Rect content = scroll->content->rect();
    // The spare length is how far the content can travel. With content 1000 high in a view of 600,
    // dragging up by 40 lowers the normalized position by 40 / 400 = 0.1. An axis without spare
    // length is left as it is.
    const float spareX = content.width - view.width, spareY = content.height - view.height;
    Vector2 position = scroll->normalizedPosition();
    if (spareX > 0) position.x -= delta.x / spareX;
    if (spareY > 0) position.y -= delta.y / spareY;
    scroll->ScrollTo(position);
}

void PointerRouter::Ended(Vector2 point) {
    ui::Selectable* widget = pressed_.get();
    // Cleared before the widget's calls run, so pressed() already reads none while a click is
    // handled.
    pressed_.reset();
    scrolling_.reset();
    if (!widget) return;
    widget->PointerUp();
    // A touch that slid off the widget does not click it.
    if (!ui::RectTransform::Of(widget->gameObject()).rect().Contains(point)) return;
    if (auto* button = dynamic_cast<ui::Button*>(widget))
        button->Click();
    else if (auto* toggle = dynamic_cast<ui::Toggle*>(widget))
        toggle->Click();
    else if (auto* dropdown = dynamic_cast<ui::Dropdown*>(widget); dropdown && !dropdown->options().empty())
        dropdown->Choose((dropdown->value() + 1) % static_cast<int>(dropdown->options().size()));
}

void PointerRouter::Type(const InputDevice& device) {
    ui::InputField* field = focused_.get();
    if (!field) return;
    // A field hidden or disabled while focused loses the focus, and this frame's text is not
    // entered.
    if (!field->isActiveAndEnabled()) {
        Unfocus();
        return;
    }
    if (!device.inputString().empty()) field->Type(device.inputString());
    if (device.GetKeyDown(KeyCode::Backspace) && !field->text().empty())
        field->SetText(WithoutLastCharacter(field->text()));
    // Comes after the text, so characters typed in the same frame as Return are entered before
    // editing ends.
    if (device.GetKeyDown(KeyCode::Return)) Unfocus();
}

void PointerRouter::Unfocus() {
    if (auto* field = focused_.get()) field->EndEdit();
    focused_.reset();
}

}  // namespace engine::input
