#pragma once
#include <array>
#include <optional>

#include "Utilities/AdvancedRaycast.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

class ParkingSensorManager;
class VehicleController;

// The car's six parking sensors, three at the front and three at the rear. In a parking level,
// while the car is slow, each casts one ray a frame, sorts its distance into a level (2 red, 1
// yellow, 0 green, -1 nothing in range) and hands the six levels to the scene's sensor display.
class ParkingSensorInfo : public engine::Component {
public:
    // Every layer but 2, 9, 10 and 11.
    static constexpr int kDefaultLayerMask = -3589;

    struct SensorInfo {
        explicit SensorInfo(float angleAboutUp = 0) : angle(angleAboutUp) {}

        // Direction about the car's vertical axis in degrees, 0 straight ahead.
        float angle = 0;
        // At or below: red.
        float redSensorDistance = 3.45f;
        // At or below: yellow.
        float yellowSensorDistance = 4.3f;
        // Below: green; also the ray's length.
        float greenSensorDistance = 5.1f;
        engine::Ref<engine::Transform> raycastOriginTransform;

        // The level of a distance the ray measured.
        int Level(float distance) const;
    };

    engine::LayerMask layerMask{kDefaultLayerMask};
    // The sensors work while the car's speed (km/h) is at most this.
    float maxSpeedForActivateParkingSensor = 25;
    // Local position of every ray origin on the car; the car templates put it at bumper height.
    engine::Vector3 offsetPosition{0, -0.72f, 0};
    SensorInfo bottomLeft{-160};
    SensorInfo bottomMiddle{-180};
    SensorInfo bottomRight{160};
    SensorInfo topLeft{-20};
    SensorInfo topMiddle{0};
    SensorInfo topRight{20};
    engine::Ref<engine::Transform> mTransform;
    engine::Ref<ParkingSensorManager> parkingSensorManager;
    engine::Ref<VehicleController> carController;
    // The sensors run: decided once when the car starts, true only in a parking level.
    bool activeSystem = false;
    // One reusable ray per sensor, in the sensors' order.
    std::optional<AdvancedRaycast> bottomLeftAdvancedRaycast, bottomMiddleAdvancedRaycast,
        bottomRightAdvancedRaycast, topLeftAdvancedRaycast, topMiddleAdvancedRaycast, topRightAdvancedRaycast;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Sensor {
        SensorInfo* info;
        std::optional<AdvancedRaycast>* ray;
        const char* name;
    };
    // The six in the order bottom left, middle, right, top left, middle, right.
    std::array<Sensor, 6> Sensors();
    void ProcessRays();
};
