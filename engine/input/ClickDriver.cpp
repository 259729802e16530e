/*
 * Works through a queue of scripted UI steps, at most one per Update: wait for a named object,
 * fill an input field or click a button. A step that can't be done yet stays in front and is tried
 * again at the next Update, holding back those behind it.
 */
#include "engine/input/ClickDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace engine::input {

ClickDriver::ClickDriver(std::vector<std::string> buttons) : pending_(buttons.begin(), buttons.end()) {}

void ClickDriver::Update() {
    if (pending_.empty()) return;
    if (pending_.front().rfind(kWaitPrefix, 0) == 0) {
        const std::string name = pending_.front().substr(std::string(kWaitPrefix).size());
        if (!GameObject::Find(name)) return;
        Log::Info("Saw " + name);
        pending_.pop_front();
        return;
    }
    // Split at the first "=", so the text may hold more: "User=a=b" puts "a=b" into "User".
    if (const auto typed = pending_.front().find('='); typed != std::string::npos) {
        GameObject* found = GameObject::Find(pending_.front().substr(0, typed));
        auto* field = found ? found->GetComponent<ui::InputField>() : nullptr;
        if (!field || !field->IsReachable()) return;
        field->SetText(pending_.front().substr(typed + 1));
        Log::Info("Typed into " + pending_.front().substr(0, typed));
        pending_.pop_front();
        return;
    }
    GameObject* found = GameObject::Find(pending_.front());
    auto* button = found ? found->GetComponent<ui::Button>() : nullptr;
    if (!button || !button->Click()) return;
    Log::Info("Clicked " + pending_.front());
    pending_.pop_front();
}

}  // namespace engine::input
