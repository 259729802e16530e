/*
 * Notifies listeners only when the state changes; a click takes the same path once reachable.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool value) {
    if (isOn_ == value) return;
    isOn_ = value;
    onValueChanged.Invoke(value);
}

bool Toggle::Click() {
    if (!IsReachable()) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace engine::ui
