/*
 * Checks reachability before invoking onClick, so a refused click runs no listener.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

bool Button::Click() {
    if (!IsReachable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine::ui
