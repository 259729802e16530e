#pragma once
// An on/off switch.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the state; the listeners hear of a change.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }

    // A player's click flips the state when the toggle is reachable; returns whether it did.
    bool Click();

private:
    bool isOn_ = false;
};

}  // namespace engine::ui
