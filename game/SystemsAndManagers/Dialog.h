#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// One modal dialog of the dialog system's pool: a title, a body and up to three buttons.
class Dialog : public engine::Component {
public:
    engine::Ref<engine::ui::Text> Title;
    engine::Ref<engine::ui::Text> Body;
    engine::Ref<engine::ui::Text> Button1Text;
    engine::Ref<engine::ui::Text> Button2Text;
    engine::Ref<engine::ui::Text> Button3Text;
    // The objects carrying the buttons.
    engine::Ref<engine::GameObject> Button1;
    engine::Ref<engine::GameObject> Button2;
    engine::Ref<engine::GameObject> Button3;
    // Free for reuse.
    bool isUseable = true;

    // Marks the dialog free and hides it.
    void Close();
};
