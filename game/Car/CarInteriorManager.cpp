/*
 * Shows either the interior or the exterior model of a car and keeps the mirror button and rear
 * camera in step with that choice.
 */
#include "Car/CarInteriorManager.h"

#include "UI/Game/ControllerButtons.h"

void CarInteriorManager::ShowModels(bool showInterior) {
    // Needs both models; with one missing, neither is touched, so the car cannot end up with
    // nothing shown.
    if (!interior || !exterior) return;
    interior->SetActive(showInterior);
    exterior->SetActive(!showInterior);
}

void CarInteriorManager::Awake() {
    ShowModels(false);
}

void CarInteriorManager::EnableInterior() {
    if (auto* buttons = ControllerButtons::Instance())
        if (buttons->mirrorButton) buttons->mirrorButton->gameObject().SetActive(true);
    // The flag guards only the model swap; the mirror button changes regardless.
    if (enableInteriorExteriorChange) ShowModels(true);
}

void CarInteriorManager::EnableExterior() {
    if (auto* buttons = ControllerButtons::Instance())
        if (buttons->mirrorButton) buttons->mirrorButton->gameObject().SetActive(false);
    // Switched off here because its toggle button has just been hidden.
    if (rearCamera) rearCamera->SetActive(false);
    if (enableInteriorExteriorChange) ShowModels(false);
}

void CarInteriorManager::ToggleCamera() {
    if (rearCamera) rearCamera->SetActive(!rearCamera->activeInHierarchy());
}
