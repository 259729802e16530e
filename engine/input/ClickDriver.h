#pragma once
// Headless play: clicks buttons as a player would, one after the other. Each button, named by
// its object's name or path ("Canvas/Popups/.../GuestLoginButton"), is clicked as soon as it is
// shown and takes input; the next waits until then. A step "NAME=TEXT" types TEXT into the input
// field NAME the same way, and a step "wait:NAME" waits until the object NAME is shown. Lives on an object
// that outlives scene changes.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::input {

class ClickDriver : public Component {
public:
    static constexpr const char* kWaitPrefix = "wait:";

    explicit ClickDriver(std::vector<std::string> buttons);

    // Buttons not clicked yet, the next first.
    const std::deque<std::string>& pending() const { return pending_; }

    void Update() override;

private:
    std::deque<std::string> pending_;
};

}  // namespace engine::input
