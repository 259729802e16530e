#pragma once
// Looks up a heads-up interface or effect of the map scene without raising when the scene has none.
#include <stdexcept>

template <typename Window>
Window* FindHeadsUp() {
    try {
        return Window::Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}
