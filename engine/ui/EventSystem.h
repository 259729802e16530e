#pragma once
// The scene's interface event system: one switch that gates all interface input.
#include "engine/core/Component.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    // The event system that input goes through (the last one enabled).
    static EventSystem* current();
    // Whether interface input is accepted now.
    static bool InputEnabled();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
