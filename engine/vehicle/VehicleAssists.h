#pragma once
// The driving assists of one car, switched by the player's settings.

namespace engine {

struct VehicleAssists {
    // Anti-lock brakes.
    bool ABS = false;
    // Stability control.
    bool ESP = false;
    // Traction control.
    bool TCS = false;
    // Steers against a slide.
    bool steeringHelper = false;

    friend bool operator==(const VehicleAssists&, const VehicleAssists&) = default;
};

}  // namespace engine
