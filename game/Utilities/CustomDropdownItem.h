#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class CustomDropdown;

// One entry object of an open CustomDropdown list; its button chooses it.
class CustomDropdownItem : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<CustomDropdown> dropdown;
    int index = 0;

    void Start() override;
};
