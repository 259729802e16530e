#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

class VehicleController;

// The on-screen button that flashes the local car's high beams while it is held.
class LightLongButton : public engine::Component {
public:
    engine::Ref<engine::ui::Image> lightIcon;
    engine::Color buttonActiveColor{0, 0, 0, 1};
    engine::Color buttonDeactiveColor{0, 0, 0, 1};

    // The vehicle controller of the in-game hub's local car; none without one.
    ::VehicleController* VehicleController() const;

    void OnPointerDown();
    void OnPointerUp();

    // Listens to the press and release of the button on its object.
    void Awake() override;
    void OnDestroy() override;
};
