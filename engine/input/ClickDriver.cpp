#include "engine/input/ClickDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace engine::input {

ClickDriver::ClickDriver(std::vector<std::string> buttons) : pending_(buttons.begin(), buttons.end()) {}

void ClickDriver::Update() {
    if (pending_.empty()) return;
    GameObject* found = GameObject::Find(pending_.front());
    auto* button = found ? found->GetComponent<ui::Button>() : nullptr;
    if (!button || !button->Click()) return;
    Log::Info("Clicked " + pending_.front());
    pending_.pop_front();
}

}  // namespace engine::input
