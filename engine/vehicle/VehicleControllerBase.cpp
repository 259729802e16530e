/*
 * Simulates one car: player input becomes pedal, steering and gear state, and each fixed step
 * turns that state into drive, braking and steering for up to four wheels. Update gathers the
 * input, while FixedUpdate runs gearbox, engine, drift and assists in that order, because the
 * engine needs the gear and the assists need the drift angle. Their results stay in members such
 * as engineTorqueNow_, espBrake_ and currentSteerAngle_, from which the per-wheel methods at the
 * end work out the values for a single wheel. Heat, fuel and boost come last, so their outcome
 * reaches the engine in the next step.
 */
#include "engine/vehicle/VehicleControllerBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/MobileDriveButtonsBase.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "engine/vehicle/VehicleWheel.h"

namespace engine {
namespace {
constexpr float kKmh = 3.6f;
// Turns wheel or engine speed from rad/s into rpm: 100 rad/s is about 955 rpm.
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * Mathf::PI);
// Below this speed (km/h) the car may change between forward and reverse.
constexpr float kReverseSpeed = 3.0f;
// Pedals count as pressed above this.
constexpr float kPressed = 0.1f;
// The brakes' share on the rear axle.
constexpr float kRearBrakeShare = 0.6f;
// Gear ratios of the first and the top gear when the gear list is made from the gear count.
constexpr float kFirstGearRatio = 3.5f;
constexpr float kTopGearRatio = 0.8f;
// The gearbox shifts down once the speed falls below this share of the lower gear's shift speed.
constexpr float kDownShiftShare = 0.7f;

// Eases from 0 to 1 with a flat slope at both ends, so the two halves of TorqueCurve meet at the
// peak without a kink.
float Smooth01(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// ---- Set-up --------------------------------------------------------------------------------------

std::vector<VehicleWheel*> VehicleControllerBase::allWheels() const {
    // The order is front left, front right, rear left, rear right, but missing wheels are skipped,
    // so a position in this list does not identify a wheel.
    std::vector<VehicleWheel*> out;
    out.reserve(4);
    for (const Ref<VehicleWheel>* w : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel})
        if (*w) out.push_back(w->get());
    return out;
}

void VehicleControllerBase::SetBehavior(int index) {
    if (index < 0 || index >= static_cast<int>(VehicleSettings::Instance().behaviorTypes.size())) return;
    behaviorIndex_ = index;
}

const VehicleSettings::BehaviorType& VehicleControllerBase::behavior() const {
    return VehicleSettings::Instance().Behavior(behaviorIndex_);
}

float VehicleControllerBase::TorqueCurve(float rpmShare) const {
    // Rises from 55% at rest to the peak at 60% of the maximum engine speed, falls to 75% at it.
    float s = Mathf::Clamp01(rpmShare);
    // At 30% of the maximum speed Smooth01 gets 0.5, which gives 0.55 + 0.225 = 0.775 of the peak
    // torque; at 80% the other branch gives 0.875.
    if (s <= 0.6f) return 0.55f + 0.45f * Smooth01(s / 0.6f);
    return 1.0f - 0.25f * Smooth01((s - 0.6f) / 0.4f);
}

void VehicleControllerBase::Awake() {
    rigid_ = GetComponent<Rigidbody>();
    int selected = VehicleSettings::Instance().behaviorSelectedIndex;
    // The first preset is set beforehand because SetBehavior ignores an index outside the list; a
    // bad selection then leaves the car on preset 0.
    behaviorIndex_ = 0;
    SetBehavior(selected);
    if (runEngineAtAwake) {
        engineRunning = true;
        engineRPM = minEngineRPM;
    }
}

void VehicleControllerBase::OnEnable() {
    auto& manager = VehicleSceneManager::Ensure();
    manager.RegisterVehicle(*this);
    manager_ = &manager;
}

void VehicleControllerBase::OnDisable() {
    if (manager_) manager_->DeRegisterVehicle(*this);
}

void VehicleControllerBase::Start() {
    SetupWheels();
    // A gear list that was filled in beforehand keeps its ratios, though RefreshGearSpeeds still
    // overwrites the speeds in it.
    if (gears.empty()) InitGears();
}

std::vector<VehicleControllerBase*> VehicleControllerBase::ActiveVehicles() {
    std::vector<VehicleControllerBase*> out;
    auto* manager = VehicleSceneManager::Instance();
    if (!manager) return out;
    for (auto* v : manager->vehicles())
        if (v->isActiveAndEnabled()) out.push_back(v);
    return out;
}

void VehicleControllerBase::SetupWheels() {
    if (!rigid_) rigid_ = GetComponent<Rigidbody>();
    struct Slot {
        Ref<VehicleWheel>* wheel;
        bool front, left;
    };
    Slot slots[] = {{&frontLeftWheel, true, true},
                    {&frontRightWheel, true, false},
                    {&rearLeftWheel, false, true},
                    {&rearRightWheel, false, false}};
    for (auto& slot : slots) {
        if (!*slot.wheel) continue;
        VehicleWheel& w = **slot.wheel;
        // The wheels are started before the code below reads their colliders and positions.
        w.Start();
        w.canSteer = slot.front;
        w.canHandbrake = !slot.front;
    }
    // Each wheel carries its axle's share of the mass, by where the centre of mass lies between
    // the axles.
    float mass = rigid_ ? rigid_->mass() : 0.0f;
    auto localZ = [this](const Ref<VehicleWheel>& w) {
        return transform().InverseTransformPoint(w->transform().position()).z;
    };
    float frontShare = 0.5f;
    if (rigid_ && frontLeftWheel && rearLeftWheel) {
        float front = localZ(frontLeftWheel), rear = localZ(rearLeftWheel);
        float com = rigid_->centerOfMass().z;
        // With axles at 1.3 and -1.3 and the centre of mass at 0.13, the front share is 1.43 / 2.6
        // = 0.55. For 1200 kg that is 330 kg on each front wheel and 270 kg on each rear one.
        // Axles that nearly coincide keep the even split, which avoids dividing by about zero.
        if (std::fabs(front - rear) > 1e-3f)
            frontShare = Mathf::Clamp((com - rear) / (front - rear), 0.1f, 0.9f);
    }
    auto wheels = allWheels();
    int fronts = (frontLeftWheel ? 1 : 0) + (frontRightWheel ? 1 : 0);
    int rears = (rearLeftWheel ? 1 : 0) + (rearRightWheel ? 1 : 0);
    for (auto* w : wheels) {
        bool isFront = w == frontLeftWheel.get() || w == frontRightWheel.get();
        // With one axle missing altogether the mass is spread evenly, since dividing by that
        // axle's wheel count would be a division by zero.
        float share = (fronts == 0 || rears == 0)
                          ? 1.0f / static_cast<float>(wheels.size())
                          : (isFront ? frontShare / fronts : (1.0f - frontShare) / rears);
        w->wheelCollider().sprungMass = mass * share;
    }
    // The rear axle's middle and the distance between the axles, in the car's own space.
    auto local = [this](const Ref<VehicleWheel>& w) {
        return transform().InverseTransformPoint(w->transform().position());
    };
    rearAxle_ =
        rearLeftWheel && rearRightWheel ? (local(rearLeftWheel) + local(rearRightWheel)) * 0.5f : Vector3{};
    // Stays 0 when one of the left wheels is missing, and Assists then leaves ESP out.
    wheelbase_ =
        frontLeftWheel && rearLeftWheel ? std::fabs(local(frontLeftWheel).z - local(rearLeftWheel).z) : 0.0f;
    wheelsSetUp_ = true;
}

void VehicleControllerBase::InitGears() {
    int n = std::max(gearCount, 1);
    gears.assign(static_cast<size_t>(n), Gear{});
    for (int i = 0; i < n; ++i) {
        // Equal steps of t give equal ratios between neighbouring gears. Five gears come out at
        // about 3.5, 2.42, 1.67, 1.16 and 0.8. A single gear takes t = 1 and so the top ratio,
        // which also avoids dividing by zero.
        float t = n == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        gears[static_cast<size_t>(i)].maxRatio =
            kFirstGearRatio * std::pow(kTopGearRatio / kFirstGearRatio, t);
    }
    RefreshGearSpeeds();
}

// Works out the road speed at which each gear reaches the maximum engine speed. With 7000 rpm, an
// overall ratio of 14 and a 0.34 m wheel, 733 rad/s becomes 52.4 rad/s at the wheel, or about 64
// km/h; a threshold of 0.8 then shifts up at about 51 km/h.
void VehicleControllerBase::RefreshGearSpeeds() {
    float radius = frontLeftWheel ? frontLeftWheel->wheelCollider().radius : 0.34f;
    if (rearLeftWheel && wheelTypeChoise == WheelType::RWD) radius = rearLeftWheel->wheelCollider().radius;
    float maxOmega = maxEngineRPM / kRadPerSecToRpm;
    float threshold = Mathf::Clamp(gearShiftingThreshold, 0.25f, 1.0f);
    for (auto& g : gears) {
        // The lower bound keeps a zero ratio from dividing by zero.
        float overall = std::max(g.maxRatio * finalRatio, 0.01f);
        g.maxSpeed = maxOmega / overall * radius * kKmh;
        g.targetSpeedForNextGear = g.maxSpeed * threshold;
    }
}

// ---- Operations ----------------------------------------------------------------------------------

void VehicleControllerBase::StartEngine() {
    if (engineRunning) return;
    // With fuel consumption on, an empty tank keeps the engine off, which matches HeatFuelBoost
    // stopping it when the fuel runs out.
    if (useFuelConsumption && fuelTank <= 0) return;
    engineRunning = true;
    engineRPM = std::max(engineRPM, minEngineRPM);
}

void VehicleControllerBase::KillEngine() {
    engineRunning = false;
}

void VehicleControllerBase::ToggleEngine() {
    if (engineRunning)
        KillEngine();
    else
        StartEngine();
}

// Begins a shift that Gearbox completes once gearShiftingDelay has run down; until then
// currentGear and NGear keep their old values and Engine gives no torque. A call during a shift
// replaces its target and restarts the delay. Without a delay the change takes effect at once.
void VehicleControllerBase::StartShift(int gear, bool neutral) {
    if (gears.empty()) InitGears();
    gear = std::clamp(gear, 0, static_cast<int>(gears.size()) - 1);
    if (gearShiftingDelay <= 0) {
        currentGear = gear;
        NGear = neutral;
        changingGear = false;
        return;
    }
    changingGear = true;
    shiftTimer_ = gearShiftingDelay;
    shiftTarget_ = gear;
    shiftToNeutral_ = neutral;
}

void VehicleControllerBase::GearShiftUp() {
    if (gears.empty()) InitGears();
    // Out of neutral, either shift direction first re-engages the gear that was kept, and only the
    // next call changes it.
    if (NGear) {
        StartShift(currentGear, false);
        return;
    }
    if (currentGear < static_cast<int>(gears.size()) - 1) StartShift(currentGear + 1, false);
}

void VehicleControllerBase::GearShiftDown() {
    if (NGear) {
        StartShift(currentGear, false);
        return;
    }
    if (currentGear > 0) StartShift(currentGear - 1, false);
}

void VehicleControllerBase::GearShiftToN() {
    // Passing currentGear keeps the gear remembered while in neutral.
    StartShift(currentGear, true);
}

// Clears the measured and smoothed state and drops a shift in progress without reaching its
// target. The body's own position and velocity are not touched here.
void VehicleControllerBase::ResetVehicleState() {
    speed = 0;
    forwardSpeed_ = 0;
    currentGear = 0;
    changingGear = false;
    shiftTimer_ = 0;
    engineRPM = engineRunning ? minEngineRPM : 0.0f;
    driftingNow = false;
    driftAngle = 0;
    launched = 0;
    counterSteerInput = 0;
    steerSmoothed_ = 0;
    yawRate_ = expectedYawRate_ = 0;
    ABSAct = TCSAct = ESPAct = underSteering = overSteering = false;
    for (auto* w : allWheels()) w->wheelCollider().ResetSpin();
}

// ---- Inputs --------------------------------------------------------------------------------------

void VehicleControllerBase::ApplyPlayerInputs(const VehicleInputs& in) {
    playerInputs = in;
    float throttle = Mathf::Clamp01(in.throttle);
    float brake = Mathf::Clamp01(in.brake);

    // Acts only when the lever moves. Doing this on every call would restart the shift delay each
    // time, and the shift would not finish while the lever is held.
    if (in.lever != lastLever_) {
        lastLever_ = in.lever;
        switch (in.lever) {
            case VehicleInputs::Lever::Neutral:
                GearShiftToN();
                break;
            case VehicleInputs::Lever::Drive:
                direction = 1;
                if (NGear) StartShift(0, false);
                break;
            case VehicleInputs::Lever::Reverse:
                direction = -1;
                if (NGear) StartShift(0, false);
                break;
        }
    }

    if (in.lever == VehicleInputs::Lever::Reverse) {
        direction = -1;
        // A negative gasInput means drive backwards. With the lever in reverse the pedals keep
        // their roles: the throttle drives and the brake brakes.
        gasInput = -throttle;
        brakeInput = brake;
    } else {
        // Automatic: braking at a standstill reverses, the gas at a standstill goes forward again.
        bool canDrive = engineRunning && !NGear;
        if (canGoReverseNow && canDrive) {
            // The other pedal must be nearly released, so pressing both at a standstill does not
            // flip the direction.
            if (direction == 1 && brake > kPressed && throttle < kPressed)
                direction = -1;
            else if (direction == -1 && throttle > kPressed && brake < kPressed)
                direction = 1;
        }
        // Comes after the automatic change so that it wins: in neutral the brake pedal brakes and
        // does not serve as the gas for reverse.
        if (in.lever == VehicleInputs::Lever::Neutral) direction = 1;
        // When the direction was reversed automatically the pedals swap roles: a brake of 0.8
        // becomes a gasInput of -0.8, and the throttle becomes the brake.
        gasInput = direction == 1 ? throttle : -brake;
        brakeInput = direction == 1 ? brake : throttle;
    }
    handbrakeInput = Mathf::Clamp01(in.handbrake);
    boostInput = Mathf::Clamp01(in.boost);
    // The steering moves to the player's input in steeringSensitivity seconds.
    float target = Mathf::Clamp(in.steer, -1.0f, 1.0f);
    // The 2 is the whole range from -1 to 1. With a sensitivity of 0.5 s and frames of 0.02 s the
    // steering moves 0.08 per frame, so lock to lock takes 25 frames. A sensitivity of zero or
    // less gives a step that covers the range at once.
    float rate = steeringSensitivity > 0 ? 2.0f * Time::deltaTime() / steeringSensitivity : 2.0f;
    steerSmoothed_ = Mathf::MoveTowards(steerSmoothed_, target, rate);
    steerInput = steerSmoothed_;
}

void VehicleControllerBase::ReadDriveControls() {
    // Only the manager's active player vehicle reads the drive controls; other cars return here
    // with their inputs unchanged.
    if (!manager_ || manager_->activePlayerVehicle.get() != this) return;
    MobileDriveButtonsBase* controls = manager_->driveControls.get();
    if (!controls) return;
    ApplyPlayerInputs(controls->Inputs());
}

void VehicleControllerBase::Update() {
    OnBeforeUpdate();
    // With an external controller the inputs are left alone here, so values it has written are not
    // overwritten.
    if (!externalController) {
        if (canControl) {
            ReadDriveControls();
        } else {
            gasInput = 0;
            // The smoothed value is cleared as well; otherwise the steering would start from the
            // old angle when control returns. The brake and handbrake inputs keep their last
            // values.
            steerInput = steerSmoothed_ = 0;
            boostInput = 0;
        }
    }
    OnAfterUpdate();
}

void VehicleControllerBase::LateUpdate() {
    OnLateUpdate();
}

// ---- The fixed step ------------------------------------------------------------------------------

bool VehicleControllerBase::isGrounded() const {
    // One wheel on the ground is enough.
    for (auto* w : allWheels())
        if (w->wheelCollider().isGrounded()) return true;
    return false;
}

float VehicleControllerBase::GearRatio() const {
    if (gears.empty()) return 1.0f;
    int i = std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1);
    return gears[static_cast<size_t>(i)].maxRatio;
}

// Goes by the drive type alone; the wheel's own canPower switch is checked in WheelMotorTorque.
bool VehicleControllerBase::Powers(const VehicleWheel& wheel) const {
    switch (wheelTypeChoise) {
        case WheelType::FWD:
            return wheel.isFront();
        case WheelType::RWD:
            return !wheel.isFront();
        case WheelType::AWD:
        case WheelType::BIASED:
            return true;
    }
    return false;
}

// The shares of four wheels add up to 1. For the biased drive biasedWheelTorque is the rear axle's
// part: 0.7 gives each rear wheel 0.35 and each front wheel 0.15. A missing wheel's share is not
// handed to the others.
float VehicleControllerBase::DriveShare(const VehicleWheel& wheel) const {
    switch (wheelTypeChoise) {
        case WheelType::FWD:
        case WheelType::RWD:
            return Powers(wheel) ? 0.5f : 0.0f;
        case WheelType::AWD:
            return 0.25f;
        case WheelType::BIASED:
            return wheel.isFront() ? (1.0f - biasedWheelTorque) * 0.5f : biasedWheelTorque * 0.5f;
    }
    return 0.0f;
}

float VehicleControllerBase::DrivenWheelOmega() const {
    float sum = 0;
    int n = 0;
    for (auto* w : allWheels())
        if (Powers(*w)) {
            sum += w->wheelCollider().angularVelocity();
            ++n;
        }
    // Without a powered wheel the result is 0, and Engine then treats the wheels as standing
    // still.
    return n ? sum / static_cast<float>(n) : 0.0f;
}

// The brake is left out on purpose of waking the body: braking alone does not disturb a resting
// car, while a brake pedal that acts as reverse gas counts through gasInput.
bool VehicleControllerBase::HasInput() const {
    return std::fabs(gasInput) > 0.01f || std::fabs(steerInput) > 0.01f || boostInput > 0.01f;
}

// Advances the car by one fixed step. OnAfterFixedUpdate runs on every way out, so derived classes
// always get it paired with OnBeforeFixedUpdate.
void VehicleControllerBase::FixedUpdate() {
    OnBeforeFixedUpdate();
    Rigidbody* rb = rigid_.get();
    const float dt = Time::fixedDeltaTime();
    // Without a simulated body, or with no time passing, there is nothing to integrate; writing
    // the test as !(dt > 0) also catches a step that is not a number.
    if (!rb || !rb->world() || rb->isKinematic() || !(dt > 0)) {
        OnAfterFixedUpdate();
        return;
    }
    if (!wheelsSetUp_) SetupWheels();
    if (gears.empty()) InitGears();

    // A resting body sleeps until the player asks for something (or something hits it).
    if (rb->IsSleeping()) {
        if (HasInput()) {
            rb->WakeUp();
        } else {
            // The full step is skipped for a sleeping body, but ground contact, engine speed, heat
            // and fuel still move on.
            for (auto* w : allWheels()) w->wheelCollider().UpdateContact(*rb);
            speed = 0;
            forwardSpeed_ = 0;
            Engine(dt);
            HeatFuelBoost(dt);
            OnAfterFixedUpdate();
            return;
        }
    }

    Vector3 velocity = rb->velocity();
    Quaternion rotation = rb->rotation();
    Vector3 forward = rotation * Vector3::forward();
    Vector3 up = rotation * Vector3::up();
    speed = velocity.magnitude() * kKmh;
    // Unlike speed, this is signed and in metres per second: negative means rolling backwards.
    forwardSpeed_ = Vector3::Dot(velocity, forward);
    canGoReverseNow = std::fabs(forwardSpeed_) * kKmh < kReverseSpeed;
    yawRate_ = Vector3::Dot(rb->angularVelocity(), up) * Mathf::Rad2Deg;

    // Done afresh each step, so changes to the ratios, the maximum engine speed or the wheel
    // radius take effect without another call.
    RefreshGearSpeeds();
    Gearbox(dt);
    Engine(dt);
    Drift();
    Assists(dt);

    bool idle = WheelsIdle();
    // WheelMotorTorque and WheelBrakeTorque only ever raise these flags, so they are cleared once
    // before the wheels run and then show whether at least one wheel was limited.
    ABSAct = TCSAct = false;
    auto wheels = allWheels();
    WheelBody body = WheelBody::Of(*rb, dt);
    for (auto* w : wheels) w->PhysicsStep(body, idle);
    // The tyres push the body in turns, a few rounds in alternating order, so that no wheel is
    // favoured.
    for (int round = 0; round < WheelCollider::kFrictionIterations; ++round) {
        if (round % 2 == 0)
            for (auto* w : wheels) w->wheelCollider().SolveFriction(body);
        else
            for (auto it = wheels.rbegin(); it != wheels.rend(); ++it)
                (*it)->wheelCollider().SolveFriction(body);
    }
    for (auto* w : wheels) w->wheelCollider().EndStep(dt);

    SteeringHelper(dt);
    // Air drag, and damping of the car's turning while it is on its wheels (left alone when slow,
    // so that a resting car can fall asleep).
    Vector3 v = rb->velocity();
    // The drag grows with the square of the speed: an airDrag of 0.4 gives 360 N at 30 m/s and 90
    // N at 15 m/s. The velocity was read again above because the tyres have changed it.
    rb->AddForceAtPosition(v * (-airDrag * v.magnitude()), rb->worldCenterOfMass(), ForceMode::Force, false);
    if (isGrounded()) {
        Vector3 w = rb->angularVelocity();
        float yaw = Vector3::Dot(w, up);
        float damping = std::min(behavior().angularDrag * dt, 1.0f);
        if (std::fabs(yaw) > 0.05f) rb->SetAngularVelocity(w - up * (yaw * damping));
    }
    if (HasInput()) rb->WakeUp();

    HeatFuelBoost(dt);
    OnAfterFixedUpdate();
}

void VehicleControllerBase::Gearbox(float dt) {
    // The countdown comes before the test for manual and external control, so shifts started by
    // hand finish here too.
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0) {
            currentGear = shiftTarget_;
            NGear = shiftToNeutral_;
            changingGear = false;
        }
        return;
    }
    if (externalController || semiAutomaticGear || NGear) return;
    if (direction == -1) {
        // Reverse has no gear of its own: it uses the first gear, and WheelMotorTorque turns the
        // torque round.
        if (currentGear != 0) StartShift(0, false);
        return;
    }
    int last = static_cast<int>(gears.size()) - 1;
    float forwardKmh = forwardSpeed_ * kKmh;
    int gear = std::clamp(currentGear, 0, last);
    // Shifting up needs gas and ground contact, so the car does not change up while coasting or in
    // the air.
    if (gear < last && forwardKmh >= gears[static_cast<size_t>(gear)].targetSpeedForNextGear &&
        gasInput > 0 && isGrounded()) {
        StartShift(gear + 1, false);
    } else if (gear > 0 &&
               forwardKmh < gears[static_cast<size_t>(gear - 1)].targetSpeedForNextGear * kDownShiftShare) {
        // The gap between the two shift speeds stops the gearbox hunting: a gear left at 50 km/h
        // is taken again only below 35 km/h.
        StartShift(gear - 1, false);
    }
}

// Works out the engine speed and the torque for this step. The ESP flags and boosting_ still hold
// the previous step's values here, because Assists and HeatFuelBoost run later.
void VehicleControllerBase::Engine(float dt) {
    float gas = std::fabs(gasInput);
    float wheelRpm = std::fabs(DrivenWheelOmega()) * GearRatio() * finalRatio * kRadPerSecToRpm;
    bool disengaged = changingGear || NGear;

    if (!engineRunning) {
        // Winds down from the maximum engine speed to zero in one second.
        engineRPM = Mathf::MoveTowards(engineRPM, 0.0f, maxEngineRPM * dt);
        engineTorqueNow_ = 0;
        engineLoad_ = 0;
        idleInput = 0;
        if (!externalController) clutchInput = 1;
        launched = 0;
        return;
    }

    if (!externalController) {
        // Below idle the clutch slips so that the engine keeps running; it opens while shifting
        // and in neutral.
        if (disengaged)
            clutchInput = 1;
        else
            clutchInput = 1.0f - Mathf::Clamp01((wheelRpm - minEngineRPM * 0.5f) / (minEngineRPM * 0.75f));
        // Adds up to a quarter of the gas as the engine drops below idle: at 800 rpm idle it
        // starts under 880 and is full at 480.
        idleInput = Mathf::Clamp01((minEngineRPM * 1.1f - engineRPM) / (minEngineRPM * 0.5f)) * 0.25f;
    }

    // Revving against the brakes at a standstill builds up a launch; it fades once moving.
    if (canGoReverseNow && gas > 0.5f && brakeInput > 0.5f)
        launched = Mathf::MoveTowards(launched, 1.0f, dt);
    else
        launched = Mathf::MoveTowards(launched, 0.0f, dt);

    float freeRpm = minEngineRPM + std::max(gas, idleInput) * (maxEngineRPM - minEngineRPM);
    float engaged = std::max(wheelRpm, minEngineRPM);
    // The clutch blends between the speed the wheels dictate and the speed the gas alone would
    // reach. With a range of 1000 to 7000 rpm, half gas and wheels at 2000 rpm, the target is 2000
    // when closed and 4000 when open.
    float target = Mathf::Lerp(engaged, freeRpm, clutchInput);
    // The exponential keeps the response alike for different step lengths and below 1, so the
    // target is not overshot. A larger engineInertia makes the engine follow faster.
    float follow = 1.0f - std::exp(-engineInertia * dt);
    // The 5% of headroom lets the speed pass the maximum.
    engineRPM = Mathf::Clamp(engineRPM + (target - engineRPM) * follow, 0.0f, maxEngineRPM * 1.05f);

    // The torque has no sign here; WheelMotorTorque applies the direction.
    float torque = engineTorque * TorqueCurve(engineRPM / maxEngineRPM) * gas;
    if (boosting_) torque *= NoSTorqueMultiplier;
    if (engineRPM >= maxEngineRPM) torque = 0;  // the rev limiter
    float limit = direction == 1 ? maxSpeed : reverseMaxSpeed;
    if (speed >= limit) torque = 0;
    if (disengaged) torque = 0;
    // ESP takes most of the drive away while the rear slides out, some while the car pushes on.
    if (overSteering)
        torque *= 0.2f;
    else if (underSteering)
        torque *= 0.7f;
    if (useFuelConsumption && fuelTank <= 0) torque = 0;
    engineTorqueNow_ = torque;
    engineLoad_ = Mathf::Lerp(engineLoad_, engineTorque > 0 ? Mathf::Clamp01(torque / engineTorque) : 0.0f,
                              1.0f - std::exp(-10.0f * dt));
}

void VehicleControllerBase::Drift() {
    Rigidbody* rb = rigid_.get();
    Quaternion rotation = rb->rotation();
    // The rear axle's motion over the ground.
    Vector3 rearPoint = rb->position() + rotation * rearAxle_;
    Vector3 v = rb->GetPointVelocity(rearPoint);
    Vector3 local = Quaternion::Inverse(rotation) * v;
    float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    // The absolute value measures the angle from the car's long axis when rolling backwards too.
    // Moving 3 m/s sideways and 10 m/s ahead gives about 16.7 degrees. Below 1 m/s the direction
    // is too unsteady to use, so the angle is 0.
    driftAngle = horizontal > 1.0f ? std::atan2(local.x, std::fabs(local.z)) * Mathf::Rad2Deg : 0.0f;
    driftingNow = isGrounded() && speed > 15.0f && std::fabs(driftAngle) > 10.0f;
}

void VehicleControllerBase::Assists(float /*dt*/) {
    const auto& preset = behavior();
    float steerShare = Mathf::Clamp01(speed / highSpeedSteerAngleAtSpeed);
    // The steering lock shrinks with speed: from 40 degrees to 10 at 100 km/h, with multipliers of
    // 1, leaves 25 degrees at 50 km/h.
    currentSteerAngle_ = Mathf::Lerp(steerAngle * preset.steerAngleMultiplier,
                                     highSpeedSteerAngle * preset.highSpeedSteerAngleMultiplier, steerShare);

    // Counter-steering: steer into the slide by the preset's share of its angle.
    counterSteerInput = 0;
    if (useCounterSteering && forwardSpeed_ > 3.0f && std::fabs(driftAngle) > 5.0f && currentSteerAngle_ > 0)
        counterSteerInput =
            Mathf::Clamp(driftAngle / currentSteerAngle_, -1.0f, 1.0f) * preset.counterSteeringFactor;

    // ESP: compare the turning with what the steering asks for; brake one wheel to correct.
    for (float& e : espBrake_) e = 0;
    ESPAct = underSteering = overSteering = false;
    if (!assists.ESP || !isGrounded() || speed < 20.0f || frontLeftWheel == nullptr ||
        rearLeftWheel == nullptr)
        return;
    float wheelbase = wheelbase_;
    // A very short or unknown wheelbase would make the division below blow up.
    if (wheelbase < 0.5f) return;
    float v = forwardSpeed_;
    float steerDeg = Mathf::Clamp(steerInput + counterSteerInput, -1.0f, 1.0f) * currentSteerAngle_;
    // The turning rate of a car that follows its front wheels without slip. At 20 m/s, 5 degrees
    // and a 2.5 m wheelbase this is about 40 degrees per second, but one g of sideways grip allows
    // only about 28, so the expectation is cut to that.
    float expected = v * std::tan(steerDeg * Mathf::Deg2Rad) / wheelbase * Mathf::Rad2Deg;
    float grip = 9.81f / std::max(std::fabs(v), 1.0f) * Mathf::Rad2Deg;  // what the tyres can give
    expectedYawRate_ = Mathf::Clamp(expected, -grip, grip);
    float actual = yawRate_;
    // When the steering asks for almost no turning, the side is taken from how the car really
    // turns.
    float turn = std::fabs(expectedYawRate_) > 1.0f ? Mathf::Sign(expectedYawRate_) : Mathf::Sign(actual);
    float strength = brakeTorque * ESPStrength;
    // With a threshold of 10 and 28 degrees per second expected, turning at 40 counts as oversteer
    // and turning at 15 as understeer.
    bool yawTooFast = std::fabs(actual) > std::fabs(expectedYawRate_) + ESPThreshold;
    if (std::fabs(driftAngle) > 6.0f || yawTooFast) {
        // Oversteer: brake the front wheel on the outside of the car's turning (the left one
        // while it turns right).
        overSteering = true;
        // The slots are front left, front right, rear left, rear right, the same order
        // WheelBrakeTorque uses to read them.
        espBrake_[actual > 0 ? 0 : 1] = strength;
    } else if (std::fabs(actual) + ESPThreshold < std::fabs(expectedYawRate_) &&
               std::fabs(driftAngle) < 3.0f) {
        // Understeer: brake the inner rear wheel a little.
        underSteering = true;
        espBrake_[turn > 0 ? 3 : 2] = strength * 0.25f;
    }
    ESPAct = overSteering || underSteering;
}

// Runs after the tyres have acted and turns only the direction of the flat motion; its speed and
// the vertical part stay the same.
void VehicleControllerBase::SteeringHelper(float dt) {
    if (!assists.steeringHelper || !isGrounded() || speed < 5.0f) return;
    float strength = behavior().steeringHelperStrength;
    if (strength <= 0) return;
    Rigidbody* rb = rigid_.get();
    Quaternion rotation = rb->rotation();
    Vector3 up = rotation * Vector3::up();
    Vector3 forward = rotation * Vector3::forward();
    Vector3 v = rb->velocity();
    Vector3 vertical = up * Vector3::Dot(v, up);
    Vector3 flat = v - vertical;
    float magnitude = flat.magnitude();
    if (magnitude < 1e-3f) return;
    // Takes whichever end of the car points along the motion, so reversing is not pulled round and
    // the blend below cannot cancel out to zero.
    Vector3 heading = forward * (Vector3::Dot(flat, forward) >= 0 ? 1.0f : -1.0f);
    // Turns the motion towards the heading, a share of the way each second.
    float share = std::min(strength * 10.0f * dt, 1.0f);
    Vector3 aligned = (flat / magnitude * (1.0f - share) + heading * share).normalized() * magnitude;
    rb->SetVelocity(aligned + vertical);
}

void VehicleControllerBase::HeatFuelBoost(float dt) {
    float rpmShare = maxEngineRPM > 0 ? engineRPM / maxEngineRPM : 0.0f;
    float target = engineRunning ? 85.0f + 30.0f * rpmShare * std::max(engineLoad_, 0.3f) : 15.0f;
    // Closes the gap to the target over roughly 30 seconds. At maximum engine speed and full load
    // the target is 115; with the engine off it is 15.
    engineHeat += (target - engineHeat) * std::min(dt / 30.0f, 1.0f);

    if (useFuelConsumption && engineRunning) {
        // The constant 0.05 is burned at idle; full gas at half the maximum engine speed uses 0.55
        // of the rate.
        fuelTank -= fuelConsumptionRate * (0.05f + std::fabs(gasInput) * rpmShare) * dt;
        if (fuelTank <= 0) {
            fuelTank = 0;
            KillEngine();
        }
    }

    boosting_ = useNOS && boostInput > 0.5f && NoS > 0 && std::fabs(gasInput) > 0 && engineRunning;
    if (boosting_) {
        NoS = std::max(NoS - NoSConsumption * dt, 0.0f);
        NoSRegenerateTimer_ = 0;
    } else if (useNOS) {
        // Refilling waits until NoSRegenerateTime has passed without boost, then runs at half the
        // rate of use up to 100.
        NoSRegenerateTimer_ += dt;
        if (NoSRegenerateTimer_ >= NoSRegenerateTime)
            NoS = std::min(NoS + NoSConsumption * 0.5f * dt, 100.0f);
    }
}

// ---- Per wheel -----------------------------------------------------------------------------------

float VehicleControllerBase::WheelMotorTorque(const VehicleWheel& wheel) {
    if (!Powers(wheel) || !wheel.canPower) return 0.0f;
    float torque = engineTorqueNow_ * GearRatio() * finalRatio * static_cast<float>(direction) *
                   DriveShare(wheel) * wheel.powerMultiplier;
    // Leaves before the traction control, so a coasting wheel does not raise TCSAct.
    if (torque == 0) return 0.0f;
    // TCS: a driven wheel gets no more torque than its tyre can pass on at its best grip; one
    // that spins all the same loses most of it for a step.
    WheelHit hit;
    const WheelCollider& c = wheel.wheelCollider();
    if (assists.TCS && c.GetGroundHit(hit)) {
        // Friction times load times radius gives the torque the tyre can hold: 1.2 * 1 * 3500 N *
        // 0.34 m is 1428 Nm. A TCSStrength of 0.6 cuts that to about 571 while the wheel spins.
        float peak = c.forwardFriction.extremumValue * c.forwardFriction.stiffness * hit.force * c.radius;
        // The sign makes wheelspin positive when driving backwards too.
        float slip = hit.forwardSlip * static_cast<float>(direction);
        float limit = slip > TCSThreshold ? peak * (1.0f - TCSStrength) : peak;
        if (std::fabs(torque) > limit) {
            torque = Mathf::Sign(torque) * limit;
            TCSAct = true;
        }
    }
    return torque;
}

// Adds up pedal brake, handbrake, ESP and engine braking. ABS limits only the pedal part, so the
// handbrake can still lock a wheel.
float VehicleControllerBase::WheelBrakeTorque(const VehicleWheel& wheel) {
    float torque = 0;
    if (wheel.canBrake && brakeInput > 0) {
        torque =
            brakeTorque * brakeInput * wheel.brakingMultiplier * (wheel.isFront() ? 1.0f : kRearBrakeShare);
        // ABS: a wheel gets no more brake than its tyre can take at its best grip, so that it
        // keeps turning; one that has begun to lock all the same is let go for a step.
        WheelHit hit;
        const WheelCollider& c = wheel.wheelCollider();
        if (assists.ABS && speed > 5.0f && c.GetGroundHit(hit)) {
            float peak =
                c.forwardFriction.extremumValue * c.forwardFriction.stiffness * hit.force * c.radius * 0.95f;
            // A locking wheel slips against the travel; the sign of the forward speed makes that
            // negative in both directions.
            if (hit.forwardSlip * Mathf::Sign(forwardSpeed_) < -ABSThreshold) {
                torque = 0;
                ABSAct = true;
            } else if (torque > peak) {
                torque = peak;
                ABSAct = true;
            }
        }
    }
    if (wheel.canHandbrake) torque += handbrakeTorque * handbrakeInput * wheel.handbrakeMultiplier;
    int index = wheel.isFront() ? (wheel.isLeft() ? 0 : 1) : (wheel.isLeft() ? 2 : 3);
    torque += espBrake_[index];
    // Engine braking through the driven wheels while the gas is off.
    if (engineRunning && !NGear && !changingGear && std::fabs(gasInput) < 0.05f && Powers(wheel) &&
        maxEngineRPM > 0)
        torque +=
            engineBrakeTorque * (engineRPM / maxEngineRPM) * GearRatio() * finalRatio * DriveShare(wheel);
    return torque;
}

float VehicleControllerBase::WheelSteerAngle(const VehicleWheel& wheel) const {
    if (!wheel.canSteer) return 0.0f;
    // The sum is clamped before it is scaled, so counter-steering on top of full player input does
    // not go past the current lock.
    return Mathf::Clamp(steerInput + counterSteerInput, -1.0f, 1.0f) * currentSteerAngle_ *
           wheel.steeringMultiplier;
}

}  // namespace engine
