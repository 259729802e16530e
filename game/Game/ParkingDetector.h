#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class VehicleController;
namespace engine {
class Collider;
}

// The car's sensor for parking levels: which parts of the active bay the car touches (the inside
// and the four border lines), turned each frame into the parking manager's status.
class ParkingDetector : public engine::Component {
public:
    static constexpr const char* kInsideTag = "InsideParkingArea";
    static constexpr const char* kPlayerTag = "Player";

    bool isInside = false;
    bool isHittingAll = false;
    bool isHitting1 = false, isHitting2 = false, isHitting3 = false, isHitting4 = false;
    engine::Ref<VehicleController> carController;

    // Switches itself off outside parking games and in the main menu.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Mark(engine::Collider& other, bool value);
};
