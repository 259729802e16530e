#pragma once
// The keys of a desktop keyboard the game reads.
#include <optional>
#include <string>

namespace engine::input {

enum class KeyCode {
    None = 0,
    Escape,
    Return,
    Backspace,
    Tab,
    Space,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count
};

// Names as the key bindings write them ("Space", "UpArrow", "W", "Alpha1"); none for an unknown name.
std::optional<KeyCode> KeyCodeFromName(const std::string& name);
std::string KeyCodeName(KeyCode key);

}  // namespace engine::input
