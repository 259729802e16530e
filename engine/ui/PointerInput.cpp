/*
 * Answers queries about held buttons and mouse axes, and finds the active instance through the
 * current event system, so no separate pointer to it is kept here.
 */
#include "engine/ui/PointerInput.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

bool PointerInput::GetMouseButton(int button) const {
    // Only 0..2 exist; any other button reads as not held, and SetMouseButton ignores it.
    return button >= 0 && button < static_cast<int>(buttons_.size()) && buttons_[static_cast<size_t>(button)];
}

void PointerInput::SetMouseButton(int button, bool held) {
    if (button >= 0 && button < static_cast<int>(buttons_.size()))
        buttons_[static_cast<size_t>(button)] = held;
}

float PointerInput::GetAxis(const std::string& axisName) const {
    if (axisName == "Mouse X") return mouseDelta.x;
    if (axisName == "Mouse Y") return mouseDelta.y;
    return 0;
}

PointerInput* PointerInput::current() {
    EventSystem* system = EventSystem::current();
    return system ? system->gameObject().GetComponent<PointerInput>() : nullptr;
}

}  // namespace engine::ui
