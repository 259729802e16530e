#pragma once
// The keyboard on the on-screen controls. The drive keys hold the scene's drive controls (gas,
// brake, steering, handbrake, boost) as a finger would; the other keys press or click interface
// buttons found by object name (lights, horn, camera; Escape on the back button, the device's back
// key). The table is the data asset "KeyBindings":
//
//   {"drive": {"gas": ["UpArrow", "W"], ...},
//    "buttons": [{"key": "L", "object": "HeadlightButton"}, {"key": "H", "object": "HornButton", "hold":
//    true}]}
//
// A button binding clicks on the key's press, or, with "hold", presses the button while the key is
// held. Among several reachable buttons of that name the topmost is used.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/input/InputDevice.h"

namespace engine::ui {
class Button;
class Selectable;
}  // namespace engine::ui

namespace engine::input {

class KeyBindings {
public:
    enum class Drive { Gas, Brake, Left, Right, Handbrake, Boost, Count };
    struct ButtonBinding {
        KeyCode key = KeyCode::None;
        std::string object;
        bool hold = false;
    };

    KeyBindings() = default;
    // Throws std::invalid_argument naming an unknown key or drive control.
    explicit KeyBindings(const Json& table);
    // The table of the data asset "KeyBindings"; an empty table (and an error line) when it is missing.
    static KeyBindings FromResources();

    const std::vector<KeyCode>& driveKeys(Drive control) const {
        return drive_[static_cast<size_t>(control)];
    }
    const std::vector<ButtonBinding>& buttons() const { return buttons_; }

    // Runs once a frame, after the device's BeginFrame and before the frame's updates.
    void Apply(const InputDevice& device);

    // The topmost reachable button of that object name; none when no such button takes input.
    static ui::Button* FindButton(const std::string& objectName);

private:
    bool DriveHeld(const InputDevice& device, Drive control) const;
    void ApplyDrive(const InputDevice& device);

    std::array<std::vector<KeyCode>, static_cast<size_t>(Drive::Count)> drive_;
    std::vector<ButtonBinding> buttons_;
    // What the keys hold down now, to let go when the key is released.
    std::array<Ref<ui::Selectable>, static_cast<size_t>(Drive::Count)> heldDrive_;
    std::vector<Ref<ui::Selectable>> heldButtons_;
    bool steeringByKeys_ = false;
};

}  // namespace engine::input
