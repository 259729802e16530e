#pragma once
// A button: its onClick listeners run when a player clicks it.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable {
public:
    UIEvent<> onClick;

    // A player's click: reaches the listeners only when the button IsReachable(); returns whether
    // it did.
    bool Click();
};

}  // namespace engine::ui
