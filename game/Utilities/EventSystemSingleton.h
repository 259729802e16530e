#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

// Holds the scene's interface event system and switches all interface input on and off.
class EventSystemSingleton : public SingletonComponent<EventSystemSingleton> {
public:
    engine::Ref<engine::ui::EventSystem> eventSystem;

    bool Active() const { return eventSystem && eventSystem->enabled(); }
    void SetActive(bool value) {
        if (eventSystem) eventSystem->SetEnabled(value);
    }
};
