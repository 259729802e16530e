/*
 * Recolours a row of buttons so that the chosen one stands out from the rest.
 */
#include "UI/MainMenu/GarageMenuButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// Children are found by position, so their order in the scene matters. A missing child or
// component is skipped.
void Paint(engine::ui::Button& button, engine::Color background, engine::Color foreground) {
    if (auto* image = button.GetComponent<engine::ui::Image>()) image->SetColor(background);
    const engine::Transform& transform = button.transform();
    if (transform.childCount() > 0)
        if (auto* text = transform.GetChild(0)->gameObject().GetComponent<engine::ui::Text>())
            text->SetColor(foreground);
    if (transform.childCount() > 1)
        if (auto* image = transform.GetChild(1)->gameObject().GetComponent<engine::ui::Image>())
            image->SetColor(foreground);
}
}  // namespace

void GarageMenuButtons::OpenMyGarage(engine::ui::Button& target) {
    for (const auto& button : menuButtons)
        if (button) Paint(*button, unselectedButtonColor, {1, 1, 1, 1});
    // Painted after the loop because the target may itself be in menuButtons; the other way round,
    // the loop would paint it as unselected again.
    Paint(target, selectedButtonColor, {0, 0, 0, 1});
}
