#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"

// Highlights the selected one of a row of garage menu buttons: each button's image takes the
// selected or unselected colour; its first child's text and second child's image turn black on
// the selected button and white on the others.
class GarageMenuButtons : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Button>> menuButtons;
    engine::Color selectedButtonColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color unselectedButtonColor{0.12f, 0.12f, 0.14f, 1};

    void OpenMyGarage(engine::ui::Button& target);
};
