/*
 * Gates a press on reachability and remembers it until the release. PointerUp() does not ask for
 * reachability again, so a press can still end after the widget was covered or disabled.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Selectable::Awake() {
    RectTransform::Of(gameObject());
}

Image* Selectable::image() const {
    if (auto* img = dynamic_cast<Image*>(targetGraphic_.get())) return img;
    return GetComponent<Image>();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

bool Selectable::IsReachable() const {
    return isActiveAndEnabled() && IsInteractable() && GraphicRaycaster::Reaches(*this);
}

bool Selectable::PointerDown() {
    if (!IsReachable()) return false;
    // Set before the event, so a listener already sees the widget as pressed.
    pressed_ = true;
    onPointerDown.Invoke();
    return true;
}

void Selectable::PointerUp() {
    // A release without an accepted press raises no event.
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Invoke();
}

}  // namespace engine::ui
