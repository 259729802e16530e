/*
 * Turns the press and release of the Selectable on the same object into the local car's
 * highLightsOnLensFlare flag and recolours the icon and the button to match. The car is looked up
 * again at each event, so the flag goes to whichever car is local at that moment. Awake adds the
 * listeners with this object as their key, and OnDestroy removes them by the same key.
 */
#include "Car/LightLongButton.h"

#include "Car/CarBehaviour.h"
#include "Car/VehicleController.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

::VehicleController* LightLongButton::VehicleController() const {
    auto* hub = InGameManager::Instance();
    if (!hub || !hub->localVehicleBehaviour) return nullptr;
    return hub->localVehicleBehaviour->CarController();
}

void LightLongButton::OnPointerDown() {
    ::VehicleController* car = VehicleController();
    // With no local car a press changes nothing, the colours included.
    if (!car) return;
    car->highLightsOnLensFlare = true;
    if (lightIcon) lightIcon->SetColor({0, 1, 0, 1});
    if (auto* image = GetComponent<engine::ui::Image>()) image->SetColor(buttonActiveColor);
}

void LightLongButton::OnPointerUp() {
    ::VehicleController* car = VehicleController();
    if (!car) return;
    car->highLightsOnLensFlare = false;
    if (lightIcon) lightIcon->SetColor({1, 1, 1, 1});
    if (auto* image = GetComponent<engine::ui::Image>()) image->SetColor(buttonDeactiveColor);
}

void LightLongButton::Awake() {
    auto* button = GetComponent<engine::ui::Selectable>();
    if (!button) return;
    // The callbacks test this reference before each call instead of using a bare pointer.
    engine::Ref<LightLongButton> self(this);
    button->onPointerDown.AddListener(this, [self] {
        if (self) self->OnPointerDown();
    });
    button->onPointerUp.AddListener(this, [self] {
        if (self) self->OnPointerUp();
    });
}

void LightLongButton::OnDestroy() {
    if (auto* button = GetComponent<engine::ui::Selectable>()) {
        button->onPointerDown.RemoveListener(this);
        button->onPointerUp.RemoveListener(this);
    }
}
