/*
 * Turns a needle each frame: the controller found among the parents in Awake gives a reading,
 * which becomes a 0..1 fraction and then an angle between the two ends of zMinMax. Without a
 * controller the needle stays put.
 */
#include "Car/DashboardDial.h"

#include "Car/VehicleController.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

using engine::Mathf;

void DashboardDial::Awake() {
    vehicleController = GetComponentInParent<VehicleController>();
}

void DashboardDial::Update() {
    VehicleController* car = vehicleController.get();
    if (!car) return;
    engineHeat = car->engineHeat;
    float v = valueRotate;
    switch (dialType) {
        case DialType::RPM: {
            float range = car->maxEngineRPM - car->minEngineRPM;
            // With limits of 1000 and 7000, 4000 rpm gives 0.5.
            v = range == 0 ? 0.0f : Mathf::Clamp01((car->engineRPM - car->minEngineRPM) / range);
            break;
        }
        case DialType::Speed:
            v = car->maxSpeed == 0 ? 0.0f : Mathf::Clamp01(car->speed / car->maxSpeed);
            // Applied after the clamp, so at top speed the needle stops at about 0.62 of the
            // scale.
            if (mph) v *= mphMultiplier;
            break;
        case DialType::Fuel:
            v = car->fuelTankCapacity == 0 ? 0.0f : Mathf::Clamp01(car->fuelTank / car->fuelTankCapacity);
            break;
        case DialType::Heat:
            v = Mathf::Clamp01(engineHeat / 120.0f);
            break;
    }
    valueRotate = v;
    engine::Vector3 angles = transform().localEulerAngles();
    angles.z = zMinMax.x + Mathf::Clamp01(v) * (zMinMax.y - zMinMax.x);
    transform().SetLocalEulerAngles(angles);
}
