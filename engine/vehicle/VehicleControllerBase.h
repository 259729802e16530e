#pragma once
// The vehicle controller of one car, on the physics body of its object: engine, gearbox, clutch,
// brakes, handbrake and boost; the driving assists; four wheels; lights, heat, fuel and the car's
// effect switches. Games derive from it and add their work in the hooks.
//
// Inputs. The player's pedals and steering (`VehicleInputs`) reach the active player vehicle of the
// scene from the on-screen drive controls in each frame update, or come from ApplyPlayerInputs;
// they become the controller's inputs (gasInput, brakeInput, ...), which are what the physics step
// uses. A car that is externally driven takes its inputs, gear and engine state from outside
// (a network stream) and only simulates; a car that cannot be controlled ignores the player.
//
// Frame order: Update (OnBeforeUpdate, the player's inputs, lights, OnAfterUpdate), LateUpdate
// (OnLateUpdate), each fixed step (OnBeforeFixedUpdate, engine, gearbox, assists, wheels,
// OnAfterFixedUpdate) before the body's physics step. Speeds are km/h, torques newton metres.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/vehicle/VehicleAssists.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

class Rigidbody;
class VehicleSceneManager;
class VehicleWheel;
class WheelCollider;

// What the player asks of a car: pedals, steering and buttons, each 0..1 (steer -1 left .. 1 right).
struct VehicleInputs {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
    float boost = 0;
    // The gear lever: drive, neutral or reverse.
    enum class Lever { Drive = 0, Neutral = 1, Reverse = 2 } lever = Lever::Drive;
};

class VehicleControllerBase : public Component {
public:
    // Which wheels the engine drives: front, rear, all (half each), or all with most to the rear.
    enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

    struct Gear {
        // Gearbox ratio of the gear (the final drive ratio multiplies it).
        float maxRatio = 1;
        // Speed at the maximum engine speed in this gear, and the speed at which the gearbox
        // shifts up from it (km/h); set by InitGears.
        float maxSpeed = 0;
        float targetSpeedForNextGear = 0;
    };

    // ---- Wheels (authored): front left, front right, rear left, rear right.
    Ref<VehicleWheel> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    // The four wheels in that order (those that are set).
    std::vector<VehicleWheel*> allWheels() const;

    // ---- Engine.
    float engineTorque = 300.0f;
    float minEngineRPM = 800.0f;
    float maxEngineRPM = 7000.0f;
    // Share of the engine torque by engine speed (as a share of the maximum engine speed).
    float TorqueCurve(float rpmShare) const;
    // Top speed: the engine pushes no further (km/h).
    float maxSpeed = 220.0f;
    float reverseMaxSpeed = 55.0f;
    // Engine braking at the maximum engine speed when the gas is off.
    float engineBrakeTorque = 60.0f;
    // How fast the engine speed follows its target (per second).
    float engineInertia = 8.0f;
    // The engine runs when the car wakes.
    bool runEngineAtAwake = true;
    bool engineRunning = false;
    float engineRPM = 0;

    // ---- Gearbox.
    std::vector<Gear> gears;
    int gearCount = 6;
    float finalRatio = 3.4f;
    // Seconds a shift takes, without drive.
    float gearShiftingDelay = 0.35f;
    // The gearbox shifts up at this share of the gear's top speed (0.25..1).
    float gearShiftingThreshold = 0.8f;
    // Shifting by the player (GearShiftUp / GearShiftDown) instead of automatically.
    bool semiAutomaticGear = false;
    int currentGear = 0;
    // 1 forward, -1 reverse.
    int direction = 1;
    bool changingGear = false;
    // Neutral: the engine drives nothing.
    bool NGear = false;
    // The car is slow enough to change between forward and reverse.
    bool canGoReverseNow = false;

    // ---- Brakes, handbrake, boost, drive.
    float brakeTorque = 2200.0f;
    float handbrakeTorque = 5000.0f;
    WheelType wheelTypeChoise = WheelType::RWD;
    // Share of the torque to the rear axle with the BIASED drive type.
    float biasedWheelTorque = 0.7f;
    bool useNOS = false;
    float NoS = 100.0f;
    float NoSConsumption = 25.0f;
    float NoSRegenerateTime = 10.0f;
    // Torque multiplier while boosting.
    float NoSTorqueMultiplier = 1.5f;

    // ---- Assists and handling.
    VehicleAssists assists;
    float ABSThreshold = 0.35f;
    float TCSThreshold = 0.35f;
    // Share of a driven wheel's torque TCS takes away while the wheel spins all the same (0..1).
    float TCSStrength = 0.5f;
    // ESP's yaw-rate tolerance (degrees per second) and brake share on the corrected wheel.
    float ESPThreshold = 4.0f;
    float ESPStrength = 0.8f;
    // Largest steering angle of the front wheels standing still and at high speed (degrees), as
    // the handling preset scales them.
    float steerAngle = 40.0f;
    float highSpeedSteerAngle = 12.0f;
    // The steering input also steers against slides, by the preset's counter-steering factor.
    bool useCounterSteering = true;
    // Seconds the steering takes from centre to full lock.
    float steeringSensitivity = 0.25f;
    // Speed at which the steering angle has fallen to the preset's high-speed angle (km/h).
    float highSpeedSteerAngleAtSpeed = 120.0f;
    // Air drag: newtons per (metre per second) squared.
    float airDrag = 0.35f;
    // The handling preset, an index into VehicleSettings::behaviorTypes (0 normal, 2 drift).
    int behaviorIndex() const { return behaviorIndex_; }
    // Takes the preset; an index outside the global list is ignored.
    void SetBehavior(int index);
    const VehicleSettings::BehaviorType& behavior() const;

    // ---- Inputs the physics step uses (written by the player's input, or from outside).
    float gasInput = 0;  // -1..1: negative drives backwards in reverse
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;
    float boostInput = 0;
    // 1 with the engine disengaged (shifting, starting off, neutral).
    float clutchInput = 0;
    // The gas the engine takes by itself to keep idling.
    float idleInput = 0;
    // The steering added against a slide while counter-steering.
    float counterSteerInput = 0;
    // The player's last inputs.
    VehicleInputs playerInputs;
    // Takes the player's pedals and steering now (the drive controls do this every frame).
    void ApplyPlayerInputs(const VehicleInputs& inputs);

    // ---- State.
    // Speed over the ground (km/h, never negative).
    float speed = 0;
    bool isGrounded() const;
    // The rear slides: the angle between the car's heading and its motion over the ground.
    bool driftingNow = false;
    float driftAngle = 0;
    // Launch: revving against the brakes standing still builds it up (0..1); it fades as the car
    // sets off.
    float launched = 0;
    // Assists acting in the last step.
    bool ABSAct = false, TCSAct = false, ESPAct = false;
    bool underSteering = false, overSteering = false;

    // ---- Engine heat, fuel, lights and switches.
    float engineHeat = 15.0f;
    bool useFuelConsumption = false;
    float fuelTankCapacity = 62.0f;
    float fuelTank = 62.0f;
    // Litres per second at full gas and maximum engine speed.
    float fuelConsumptionRate = 0.1f;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    bool useExhaustFlame = false;
    bool useDamage = false;

    // ---- Control.
    // Inputs, gear and engine state come from outside; the controller only simulates.
    bool externalController = false;
    // The player's inputs reach the car.
    bool canControl = true;

    // ---- Operations.
    void StartEngine();
    void KillEngine();
    // The engine toggle control: kills a running engine, starts a stopped one.
    void ToggleEngine();
    void GearShiftUp();
    void GearShiftDown();
    void GearShiftToN();
    // Computes the gear table from the gear count, top speed, wheel size and final drive ratio.
    void InitGears();
    // Clears speed, gear, engine speed, drift, the wheels' spin and the controller's timers.
    void ResetVehicleState();

    Rigidbody* rigid() const { return rigid_.get(); }
    // Engine load of the last step: how hard the engine works, 0..1 (for the engine sound).
    float engineLoad() const { return engineLoad_; }
    // Torque the engine gave in the last step (newton metres at the crank).
    float engineTorqueNow() const { return engineTorqueNow_; }
    // The torque, brake and steering angle the controller gives one wheel this step.
    float WheelMotorTorque(const VehicleWheel& wheel);
    float WheelBrakeTorque(const VehicleWheel& wheel);
    float WheelSteerAngle(const VehicleWheel& wheel) const;
    // Whether the drive type drives a wheel, and its share of the engine's torque.
    bool Powers(const VehicleWheel& wheel) const;
    float DriveShare(const VehicleWheel& wheel) const;
    // The front wheels' steering angle at full lock now (degrees), by speed and preset.
    float currentSteerAngle() const { return currentSteerAngle_; }
    // The car's turning about its vertical axis (degrees per second, positive to the right) and
    // what the steering asks for.
    float yawRate() const { return yawRate_; }
    float expectedYawRate() const { return expectedYawRate_; }

    // Whether the wheels skip their torques and steering now (see WheelsIdle).
    bool wheelsIdle() const { return WheelsIdle(); }

    // The active vehicles of every loaded scene, in the order they were enabled.
    static std::vector<VehicleControllerBase*> ActiveVehicles();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;

protected:
    // Hooks for games, in frame order (see the top of this file).
    virtual void OnBeforeUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnBeforeFixedUpdate() {}
    virtual void OnAfterFixedUpdate() {}
    // Whether the wheels skip their torques and steering this step (a resting car).
    virtual bool WheelsIdle() const { return false; }

private:
    void SetupWheels();
    void ReadDriveControls();
    void Engine(float dt);
    void Gearbox(float dt);
    void Assists(float dt);
    void SteeringHelper(float dt);
    void Drift();
    void HeatFuelBoost(float dt);
    void RefreshGearSpeeds();
    float GearRatio() const;
    float DrivenWheelOmega() const;
    bool HasInput() const;
    void StartShift(int gear, bool neutral);

    Ref<Rigidbody> rigid_;
    Ref<VehicleSceneManager> manager_;
    float currentSteerAngle_ = 40.0f;
    Vector3 rearAxle_;
    float wheelbase_ = 0;
    // ESP's extra brake torque per wheel (front left, front right, rear left, rear right).
    float espBrake_[4] = {0, 0, 0, 0};
    int behaviorIndex_ = 0;
    float engineLoad_ = 0;
    float engineTorqueNow_ = 0;
    float shiftTimer_ = 0;
    int shiftTarget_ = 0;
    bool shiftToNeutral_ = false;
    float steerSmoothed_ = 0;
    float yawRate_ = 0;
    float expectedYawRate_ = 0;
    float forwardSpeed_ = 0;  // m/s along the car, signed
    float NoSRegenerateTimer_ = 0;
    bool boosting_ = false;
    bool wheelsSetUp_ = false;
    VehicleInputs::Lever lastLever_ = VehicleInputs::Lever::Drive;
};

}  // namespace engine
