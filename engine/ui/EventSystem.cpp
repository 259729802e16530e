#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine::ui {
namespace {
struct CurrentEventSystem : Facility {
    Ref<EventSystem> current;
};

Ref<EventSystem>& Current() {
    return Runtime::Current().Get<CurrentEventSystem>().current;
}
}  // namespace

void EventSystem::AddTo(Runtime& runtime) {
    runtime.Add<CurrentEventSystem>();
}

EventSystem* EventSystem::current() {
    return Current().get();
}

bool EventSystem::InputEnabled() {
    // A scene without an event system takes input; one whose system is switched off takes none.
    if (EventSystem* c = Current().get()) return c->isActiveAndEnabled();
    return FindObjectOfType<EventSystem>(true) == nullptr;
}

void EventSystem::OnEnable() {
    Current() = this;
}

void EventSystem::OnDisable() {
    // Stays current while switched off so that input stays gated.
    selected_.reset();
}

}  // namespace engine::ui
