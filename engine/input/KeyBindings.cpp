/*
 * Turns keyboard state into presses on interface widgets, following a table that maps keys to
 * drive controls and to named buttons. Apply handles the drive controls first and then the button
 * bindings, once for each device frame. What a key holds down is remembered per control or per
 * binding, so the release goes to the widget that took the press, even if another would be found
 * by then. Drive controls follow whether a key is held, while button bindings follow the frame's
 * down and up edges.
 */
#include "engine/input/KeyBindings.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/MobileDriveButtonsBase.h"

namespace engine::input {

namespace {
// Indexed by the Drive enumerator, so the order must match the enum: "boost" at index 5 is
// Drive::Boost.
constexpr std::array<const char*, static_cast<size_t>(KeyBindings::Drive::Count)> kDriveNames{
    "gas", "brake", "left", "right", "handbrake", "boost"};

KeyCode ParseKey(const std::string& name) {
    auto key = KeyCodeFromName(name);
    // "None" is a name KeyCodeFromName accepts, so it is refused here separately; a binding to it
    // could never fire.
    if (!key || *key == KeyCode::None) throw std::invalid_argument("KeyBindings: unknown key " + name);
    return *key;
}

// The drive controls' button for a drive control; none for one they lack.
ui::Button* DriveButton(MobileDriveButtonsBase& controls, KeyBindings::Drive control) {
    using D = KeyBindings::Drive;
    switch (control) {
        case D::Gas:
            return controls.normalGasPedalButton.get();
        case D::Brake:
            return controls.brakeButton.get();
        case D::Left:
            return controls.leftButton.get();
        case D::Right:
            return controls.rightButton.get();
        case D::Handbrake:
            return controls.handbrakeButton.get();
        case D::Boost:
            return controls.boostButton.get();
        case D::Count:
            break;
    }
    return nullptr;
}

bool Shown(const Component* c) {
    return c && c->gameObject().activeInHierarchy();
}
}  // namespace

KeyBindings::KeyBindings(const Json& table) {
    if (auto drive = table.find("drive"); drive != table.end()) {
        for (auto it = drive->begin(); it != drive->end(); ++it) {
            size_t index = kDriveNames.size();
            for (size_t i = 0; i < kDriveNames.size(); ++i)
                if (it.key() == kDriveNames[i]) index = i;
            // An index still equal to the table's size means that no name matched.
            if (index == kDriveNames.size())
                throw std::invalid_argument("KeyBindings: unknown drive control " + it.key());
            for (const auto& key : it.value()) drive_[index].push_back(ParseKey(key.get<std::string>()));
        }
    }
    if (auto buttons = table.find("buttons"); buttons != table.end()) {
        for (const auto& b : *buttons)
            buttons_.push_back({ParseKey(b.at("key").get<std::string>()), b.at("object").get<std::string>(),
                                b.value("hold", false)});
    }
    // Runs parallel to the bindings: entry i is what binding i holds down. Apply indexes both with
    // the same i, so the sizes must stay equal.
    heldButtons_.resize(buttons_.size());
}

KeyBindings KeyBindings::FromResources() {
    auto json = Resources::LoadJson("KeyBindings");
    if (!json) {
        Log::Error("KeyBindings: the data asset KeyBindings is missing; the keyboard drives nothing");
        return {};
    }
    // A malformed table is treated like a missing one: it is logged and gives no bindings at all,
    // not the part read before the error.
    try {
        return KeyBindings(*json);
    } catch (const std::exception& e) {
        Log::Error(std::string("KeyBindings: ") + e.what());
        return {};
    }
}

ui::Button* KeyBindings::FindButton(const std::string& objectName) {
    ui::Button* best = nullptr;
    for (ui::Button* button : FindObjectsOfType<ui::Button>()) {
        // Buttons that cannot be reached are skipped before drawing order is compared, so a
        // covered or disabled one cannot win over a usable one of the same name.
        if (button->gameObject().name() != objectName || !button->IsReachable()) continue;
        if (!best || ui::GraphicRaycaster::DrawsOver(button->gameObject(), best->gameObject())) best = button;
    }
    return best;
}

bool KeyBindings::DriveHeld(const InputDevice& device, Drive control) const {
    // Several keys may share a control; it stays held until the last of them is let go.
    for (KeyCode key : driveKeys(control))
        if (device.GetKey(key)) return true;
    return false;
}

void KeyBindings::ApplyDrive(const InputDevice& device) {
    // The scene's drive controls: the one set that registered.
    MobileDriveButtonsBase* controls = nullptr;
    for (auto* c : FindObjectsOfType<MobileDriveButtonsBase>(true))
        if (c->isRegistered()) controls = c;
    for (size_t i = 0; i < heldDrive_.size(); ++i) {
        const auto control = static_cast<Drive>(i);
        const bool held = DriveHeld(device, control);
        // Releases come before the check for controls below, so a key let go while no set is
        // registered still releases its button.
        if (!held && heldDrive_[i]) {
            heldDrive_[i]->PointerUp();
            heldDrive_[i].reset();
        }
        // A refused press leaves the slot empty and is tried again each frame while the key stays
        // down. A button that becomes usable late is then pressed without a new keystroke.
        if (held && !heldDrive_[i] && controls) {
            ui::Button* button = DriveButton(*controls, control);
            if (button && button->PointerDown()) heldDrive_[i] = button;
        }
    }
    if (!controls || !controls->shown()) return;
    // A gradual gas pedal or a steering wheel in place of the buttons is pushed all the way.
    if (auto* slider = controls->gradualGasPedalSlider.get();
        Shown(slider) && !Shown(controls->normalGasPedalButton.get()))
        slider->SetNormalizedValue(DriveHeld(device, Drive::Gas) ? 1.0f : 0.0f);
    if (auto* wheel = controls->steeringWheel.get(); Shown(wheel)) {
        // Right alone gives 1, left alone gives -1, and both together cancel to 0.
        const float steer =
            (DriveHeld(device, Drive::Right) ? 1.0f : 0.0f) - (DriveHeld(device, Drive::Left) ? 1.0f : 0.0f);
        // Keys let go of a wheel they turned; a wheel the pointer turned stays where it is.
        if (steer != 0 || steeringByKeys_) wheel->SetValue(steer);
        // Remembering this lets the frame after the keys are let go set the wheel to 0 once. From
        // then on the flag is false and the wheel is left alone.
        steeringByKeys_ = steer != 0;
    }
}

void KeyBindings::Apply(const InputDevice& device) {
    ApplyDrive(device);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonBinding& b = buttons_[i];
        if (b.hold) {
            // Losing the window's focus also raises the up edge for held keys, so a held button is
            // let go then too.
            if (device.GetKeyUp(b.key) && heldButtons_[i]) {
                heldButtons_[i]->PointerUp();
                heldButtons_[i].reset();
            }
            // Only the down edge counts here: a press the button refuses is not tried again until
            // the key is pressed anew.
            if (device.GetKeyDown(b.key) && !heldButtons_[i])
                if (ui::Button* button = FindButton(b.object); button && button->PointerDown())
                    heldButtons_[i] = button;
        } else if (device.GetKeyDown(b.key)) {
            if (ui::Button* button = FindButton(b.object)) button->Click();
        }
    }
}

}  // namespace engine::input
