/*
 * Turns six rays around a car into warning levels for the scene's sensor display. Start decides
 * once whether the component runs and, if so, gives each sensor its ray and a child object as the
 * ray's origin. Update then sets the display's visibility by speed and, when slow enough, casts
 * through ProcessRays. Set-up, casting and clean-up all walk the table from Sensors(), so they
 * share one order.
 */
#include "Car/ParkingSensorInfo.h"

#include "Car/VehicleController.h"
#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "UI/Game/ParkingSensorManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

// The first match wins, so the limits must rise from red to green. With 3.45, 4.3 and 5.1, a
// distance of 4.3 gives 1 and 4.5 gives 0. The last test is strict, so 5.1, the ray's full length,
// gives -1.
int ParkingSensorInfo::SensorInfo::Level(float distance) const {
    if (distance <= redSensorDistance) return 2;
    if (distance <= yellowSensorDistance) return 1;
    if (distance < greenSensorDistance) return 0;
    return -1;
}

// The entries point into this component, so changes made through them reach its own fields.
// ProcessRays passes levels on by position, so this order must match the arguments of
// UpdateSensorImages.
std::array<ParkingSensorInfo::Sensor, 6> ParkingSensorInfo::Sensors() {
    return {{{&bottomLeft, &bottomLeftAdvancedRaycast, "BottomLeftSensor"},
             {&bottomMiddle, &bottomMiddleAdvancedRaycast, "BottomMiddleSensor"},
             {&bottomRight, &bottomRightAdvancedRaycast, "BottomRightSensor"},
             {&topLeft, &topLeftAdvancedRaycast, "TopLeftSensor"},
             {&topMiddle, &topMiddleAdvancedRaycast, "TopMiddleSensor"},
             {&topRight, &topRightAdvancedRaycast, "TopRightSensor"}}};
}

void ParkingSensorInfo::Awake() {
    mTransform = &transform();
}

void ParkingSensorInfo::Start() {
    const GameModeManager* modes = GameModeManager::Instance();
    activeSystem = SceneDeterminer::SceneType() == SceneType::Game && modes &&
                   modes->gameMode == GameModeManager::GameMode::PARKING;
    if (!activeSystem) return;
    carController = GetComponent<VehicleController>();
    parkingSensorManager = ParkingSensorManager::Instance();
    for (const Sensor& sensor : Sensors()) {
        // A parking aid looks for things a bumper can touch: triggers are not obstacles.
        sensor.ray->emplace(layerMask);
        (*sensor.ray)->triggerInteraction = engine::QueryTriggerInteraction::Ignore;
        auto& origin = gameObject().CreateChild(sensor.name);
        origin.transform().SetLocalPosition(offsetPosition);
        // The angle turns the ray's forward direction: 160 and -160 both point 20 degrees off
        // straight back.
        origin.transform().SetLocalRotation(engine::Quaternion::Euler(0, sensor.info->angle, 0));
        sensor.info->raycastOriginTransform = &origin.transform();
    }
}

void ParkingSensorInfo::Update() {
    if (!activeSystem) return;
    // Without a controller the car counts as standing still.
    const float speed = carController ? carController->speed : 0.0f;
    const bool working = speed <= maxSpeedForActivateParkingSensor;
    if (parkingSensorManager) parkingSensorManager->UpdateVisibility(working);
    if (working) ProcessRays();
}

void ParkingSensorInfo::ProcessRays() {
    std::array<int, 6> levels{};
    int i = 0;
    for (const Sensor& sensor : Sensors()) {
        // Set first, so a sensor lacking its origin or ray reports nothing in range; the array's
        // initial 0 would read as green.
        levels[static_cast<size_t>(i)] = -1;
        const engine::Transform* origin = sensor.info->raycastOriginTransform.get();
        if (origin && *sensor.ray) {
            AdvancedRaycast& ray = **sensor.ray;
            ray.SetValues(origin->position(), origin->forward(), sensor.info->greenSensorDistance);
            levels[static_cast<size_t>(i)] = sensor.info->Level(ray.GetDistance());
        }
        ++i;
    }
    if (parkingSensorManager)
        parkingSensorManager->UpdateSensorImages(levels[0], levels[1], levels[2], levels[3], levels[4],
                                                 levels[5]);
}

void ParkingSensorInfo::OnDestroy() {
    for (const Sensor& sensor : Sensors()) {
        // Rays exist only if Start found the system active, so empty ones are skipped.
        if (*sensor.ray) (*sensor.ray)->Dispose();
        sensor.ray->reset();
    }
}
