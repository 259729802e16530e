#pragma once
// A flat ground, a ramp and a car put together in the test, with a fixed-step driver.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "engine/vehicle/VehicleControllerBase.h"
#include "engine/vehicle/VehicleWheel.h"

namespace vehicle_test {

using namespace engine;

// The ground: a flat slab 2 km square whose top is at y = 0.
inline BoxCollider& FlatGround() {
    auto& ground = SceneManager::GetActiveScene().CreateObject("Ground");
    ground.transform().SetPosition({0, -1, 0});
    auto& box = ground.AddComponent<BoxCollider>();
    box.SetSize({2000, 2, 2000});
    return box;
}

// A ramp rising along +z at `degrees`, its lower edge at z = startZ on the ground.
inline BoxCollider& Ramp(float degrees, float startZ = 20.0f, float length = 40.0f) {
    auto& ramp = SceneManager::GetActiveScene().CreateObject("Ramp");
    float rad = degrees * Mathf::Deg2Rad;
    // A thick slab turned about x; its top face runs from the lower edge up the slope.
    float thickness = 2.0f;
    Vector3 centre{0, std::sin(rad) * length * 0.5f - std::cos(rad) * thickness * 0.5f,
                   startZ + std::cos(rad) * length * 0.5f + std::sin(rad) * thickness * 0.5f};
    ramp.transform().SetPosition(centre);
    ramp.transform().SetRotation(Quaternion::Euler(-degrees, 0, 0));
    auto& box = ramp.AddComponent<BoxCollider>();
    box.SetSize({12, thickness, length});
    return box;
}

struct CarSetup {
    std::string name = "Car";
    Vector3 position{0, 0.6f, 0};
    float yaw = 0;
    float mass = 1300;
    float engineTorque = 300;
    float maxSpeed = 220;
    VehicleControllerBase::WheelType drive = VehicleControllerBase::WheelType::RWD;
};

// A car of 1.3 t: a box body on four wheels 2.7 m apart, 1.6 m wide.
template <typename Controller = VehicleControllerBase>
Controller& MakeCar(const CarSetup& setup = {}) {
    DeferAwake defer;
    auto& root = SceneManager::GetActiveScene().CreateObject(setup.name);
    root.transform().SetPosition(setup.position);
    root.transform().SetRotation(Quaternion::Euler(0, setup.yaw, 0));
    auto& body = root.CreateChild("Body");
    body.transform().SetLocalPosition({0, 0.45f, 0});
    body.AddComponent<BoxCollider>().SetSize({1.8f, 0.6f, 4.2f});
    auto& rigid = root.AddComponent<Rigidbody>();
    rigid.SetMass(setup.mass);
    rigid.SetCenterOfMass({0, 0.1f, 0});
    auto& car = root.AddComponent<Controller>();
    car.engineTorque = setup.engineTorque;
    car.maxSpeed = setup.maxSpeed;
    car.wheelTypeChoise = setup.drive;
    struct Slot {
        const char* name;
        Vector3 at;
        Ref<VehicleWheel>* field;
    };
    Slot slots[] = {{"FL", {-0.8f, 0, 1.35f}, &car.frontLeftWheel},
                    {"FR", {0.8f, 0, 1.35f}, &car.frontRightWheel},
                    {"RL", {-0.8f, 0, -1.35f}, &car.rearLeftWheel},
                    {"RR", {0.8f, 0, -1.35f}, &car.rearRightWheel}};
    for (auto& slot : slots) {
        auto& wheel = root.CreateChild(slot.name);
        wheel.transform().SetLocalPosition(slot.at);
        auto& vw = wheel.template AddComponent<VehicleWheel>();
        vw.wheelModel = &wheel.CreateChild(std::string(slot.name) + "Model").transform();
        auto& collider = wheel.template AddComponent<WheelCollider>();
        collider.suspensionSpring = {38000, 2600, 0.5f};
        *slot.field = &vw;
    }
    return car;
}

// One frame is one fixed step.
inline constexpr float kStep = 0.02f;

// Holds the player's inputs on the car for a while, frame by frame; `each` runs after every frame.
inline void Hold(engine::testing::TestWorld& world, VehicleControllerBase& car, VehicleInputs inputs,
                 float seconds, const std::function<void()>& each = {}) {
    int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) {
        car.ApplyPlayerInputs(inputs);
        world.Step(kStep);
        if (each) each();
    }
}

// Holds the inputs until `done` or the time is up; returns the seconds it took, or -1 when `done`
// never held.
inline float HoldUntil(engine::testing::TestWorld& world, VehicleControllerBase& car, VehicleInputs inputs,
                       const std::function<bool()>& done, float seconds) {
    float start = Time::time();
    while (Time::time() - start < seconds) {
        car.ApplyPlayerInputs(inputs);
        world.Step(kStep);
        if (done()) return Time::time() - start;
    }
    return -1;
}

inline constexpr VehicleInputs kFullGas{1, 0, 0};
inline constexpr VehicleInputs kFullBrake{0, 1, 0};
inline constexpr VehicleInputs kNothing{};

}  // namespace vehicle_test
