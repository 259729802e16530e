/*
 * Converts between key codes and the names used in the key bindings, with a table for the special
 * keys and arithmetic for letters and digits.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine::input {

namespace {
// The order must follow the enum from None to RightShift, since the code is the index.
constexpr std::array<const char*, 12> kNamed{"None",      "Escape",     "Return",    "Backspace",
                                             "Tab",       "Space",      "UpArrow",   "DownArrow",
                                             "LeftArrow", "RightArrow", "LeftShift", "RightShift"};
constexpr int kFirstLetter = static_cast<int>(KeyCode::A);
constexpr int kFirstDigit = static_cast<int>(KeyCode::Alpha0);
}  // namespace

std::string KeyCodeName(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k >= 0 && k < static_cast<int>(kNamed.size())) return kNamed[static_cast<size_t>(k)];
    // Relies on A to Z being consecutive in the enum: W is 22 past A and gives "W".
    if (k >= kFirstLetter && k < kFirstLetter + 26)
        return std::string(1, static_cast<char>('A' + k - kFirstLetter));
    if (k >= kFirstDigit && k < kFirstDigit + 10)
        return "Alpha" + std::string(1, static_cast<char>('0' + k - kFirstDigit));
    return "None";
}

// Searches by generating each name, so both directions always agree.
std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k)
        if (KeyCodeName(static_cast<KeyCode>(k)) == name) return static_cast<KeyCode>(k);
    return std::nullopt;
}

}  // namespace engine::input
