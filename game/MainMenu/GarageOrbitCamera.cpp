/*
 * Turns pointer drags into yaw and pitch speeds and places the camera behind the target from them.
 * Update decides whether the current press may orbit; LateUpdate then spends the frame's time in
 * fixed steps, and each OrbitStep adds input to the speeds, the speeds to the angles, and rebuilds
 * the pose from the angles. The angles are the lasting state, so code that moves the camera by
 * hand has to call ResetValues afterwards, or the next step turns it back.
 */
#include "MainMenu/GarageOrbitCamera.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "UI/Windows/GarageScreen.h"
#include "Utilities/EventSystemSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GraphicRaycaster.h"

namespace {
// The angle moved by whole turns into min..max when that is possible (both limits 0: into 0..360),
// else to the turn nearest the range, which the clamp of the orbit step then meets.
float IntoLimits(float angle, float min, float max) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360.0f;
    if (min == 0 && max == 0) return a;
    // The smallest whole-turn copy that is not below min. With limits -20..80, 350 gives
    // ceil(-1.03) = -1 turn and becomes -10, which fits; 200 stays 200, which does not.
    float shifted = a + 360.0f * std::ceil((min - a) / 360.0f);
    if (shifted <= max) return shifted;
    // No whole turn lands inside: the nearer of the two candidates around the range.
    const float below = shifted - 360.0f;
    // For 200 against -20..80 the candidates are -160, 140 short of min, and 200, 120 past max;
    // 200 is returned and the clamp makes it 80.
    return (min - below) < (shifted - max) ? below : shifted;
}

// The mouse's axes count a tenth of a unit per pixel moved.
constexpr float kMouseAxisPerPixel = 0.1f;

void SetInterfaceInput(bool on) {
    if (auto* events = EventSystemSingleton::Instance()) events->SetActive(on);
}
}  // namespace

void GarageOrbitCamera::Start() {
    try {
        garageScreen = GarageScreen::Instance();
    } catch (const std::exception&) {
        garageScreen.reset();
    }
    useTouch = InputSelection != InputType::MOUSE;
    const engine::Vector3 angles = transform().eulerAngles();
    rotationYAxis = IntoLimits(angles.y, xMinLimit, xMaxLimit);
    rotationXAxis = IntoLimits(angles.x, yMinLimit, yMaxLimit);
    rotation = transform().rotation();
    lerpDistance = distance;
    eventSystem = engine::ui::EventSystem::current();
    StartRoutine(StoreResetPose());
}

engine::Routine GarageOrbitCamera::StoreResetPose() {
    // The pose is taken at the end of a later frame, so what ResetPosition restores includes the
    // orbit steps run until then.
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    resetDist = distance;
    resetRotation = transform().rotation();
}

void GarageOrbitCamera::Update() {
    if (!eventSystem) eventSystem = engine::ui::EventSystem::current();
    uiBlocking = uiBlockingExternal || (eventSystem && eventSystem->currentSelectedGameObject());
    using engine::input::Pointer;
    // A drag that starts on the interface (a button, a slider) is the interface's, not the orbit's.
    if (Pointer::down())
        pressOnInterface_ = !engine::ui::GraphicRaycaster::RaycastAll(Pointer::position()).empty();
    doOrbit = orbitKey == 0 && Pointer::held() && !pressOnInterface_;
}

void GarageOrbitCamera::LateUpdate() {
    if (!garageScreen || !garageScreen->isOpen) return;
    determinicticSpeed = xSpeed * static_cast<float>(engine::Screen::width()) / 1920.0f;
    timer += engine::Time::deltaTime();
    const float step = engine::Time::fixedDeltaTime();
    if (step <= 0) return;
    // What is left under one step stays in timer for the next frame: 0.05 s at a step of 0.02 runs
    // two steps and keeps 0.01.
    while (timer >= step) {
        timer -= step;
        OrbitStep(true);
    }
}

void GarageOrbitCamera::OrbitStep(bool smoothed) {
    if (!target) return;
    usedTime = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (smoothed && !uiBlocking && doOrbit) {
        // The pointer's movement in this frame: the mouse's axes, or the finger's pixels over the
        // frame's time.
        const engine::Vector2 moved = engine::input::Pointer::delta();
        if (!useTouch) {
            if (!limitToXAxis) velocityX += determinicticSpeed * moved.x * kMouseAxisPerPixel * 0.2f;
            if (!limitToYAxis) velocityY += determinicticSpeed * moved.y * kMouseAxisPerPixel * 0.2f;
        } else if (engine::input::Pointer::touchCount() == 1) {
            // Close to 1 when unscaled time is used; the added 0.001 keeps a frame of length 0
            // from dividing by zero.
            const float share = usedTime / (engine::Time::unscaledDeltaTime() + 0.001f);
            if (!limitToXAxis) velocityX += determinicticSpeed * moved.x * share * 0.01f;
            if (!limitToYAxis) velocityY += determinicticSpeed * moved.y * share * 0.01f;
        }
    }
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    if (yMinLimit != 0 || yMaxLimit != 0)
        rotationXAxis = engine::Mathf::Clamp(rotationXAxis, yMinLimit, yMaxLimit);
    if (xMinLimit != 0 || xMaxLimit != 0)
        rotationYAxis = engine::Mathf::Clamp(rotationYAxis, xMinLimit, xMaxLimit);
    if (useable && EnableOrbiting) rotation = engine::Quaternion::Euler(rotationXAxis, rotationYAxis, 0);
    lerpDistance = smoothed ? engine::Mathf::Lerp(lerpDistance, distance, smoothTime * usedTime) : distance;
    transform().SetRotation(rotation);
    transform().SetPosition(target->position() + rotation * engine::Vector3{0, 0, -lerpDistance});
    const float f = engine::Mathf::Clamp01(usedTime * smoothTime);
    // Pulled towards orbitingSpeed and then towards 0 by the same share, the automatic spin
    // settles at (1 - f) / (2 - f) of orbitingSpeed, a little under half.
    if (enableAutomaticOrbiting) velocityX = engine::Mathf::Lerp(velocityX, orbitingSpeed, f);
    velocityX = engine::Mathf::Lerp(velocityX, 0, f);
    velocityY = engine::Mathf::Lerp(velocityY, 0, f);
}

void GarageOrbitCamera::ResetValues() {
    const engine::Vector3 angles = transform().eulerAngles();
    rotationYAxis = IntoLimits(angles.y, xMinLimit, xMaxLimit);
    rotationXAxis = IntoLimits(angles.x, yMinLimit, yMaxLimit);
    velocityX = 0;
    velocityY = 0;
}

void GarageOrbitCamera::ResetPosition() {
    rotation = resetRotation;
    // The transform goes first because ResetValues reads the angles from it. The distance below is
    // just the goal; lerpDistance eases to it in later steps.
    transform().SetRotation(resetRotation);
    distance = resetDist;
    ResetValues();
}

// Works out the end pose by putting the camera there, running one unsmoothed step so that limits
// and orbit distance apply, reading the result and moving back, all before the tween starts.
void GarageOrbitCamera::LookAtTransform(engine::Transform& lookAt) {
    SetInterfaceInput(false);
    engine::Ref<engine::Transform> kept = target;
    velocityX = 0;
    velocityY = 0;

    engine::Transform& self = transform();
    const engine::Vector3 provisional = lookAt.position() - lookAt.forward() * distance;
    const engine::Quaternion provisionalRotation =
        engine::Quaternion::LookRotation(lookAt.position() - provisional, engine::Vector3::up());
    const engine::Vector3 fromPosition = self.position();
    const engine::Quaternion fromRotation = self.rotation();
    self.SetPosition(provisional);
    self.SetRotation(provisionalRotation);
    ResetValues();
    OrbitStep(false);
    // Switched off after the trial step, since that step turns `rotation` only while this is on.
    EnableOrbiting = false;
    const engine::Vector3 goalPosition = self.position();
    const engine::Quaternion goalRotation = self.rotation();
    self.SetPosition(fromPosition);
    self.SetRotation(fromRotation);
    // Without a target OrbitStep returns at once, so LateUpdate leaves the flight's poses alone.
    target.reset();

    flight_.Kill();
    auto share = std::make_shared<float>(0.0f);
    engine::Ref<GarageOrbitCamera> me(this);
    flight_ = engine::tween::To(
                  [share] { return *share; },
                  [share, me, fromPosition, fromRotation, goalPosition, goalRotation](float v) {
                      *share = v;
                      if (!me) return;
                      me->transform().SetPosition(fromPosition + (goalPosition - fromPosition) * v);
                      me->transform().SetRotation(engine::Quaternion::Slerp(fromRotation, goalRotation, v));
                  },
                  1.0f, 0.5f)
                  .SetEase(engine::tween::Ease::InOutSine)
                  .SetTarget(*this)
                  .OnComplete([me, kept] {
                      if (!me) return;
                      me->target = kept;
                      SetInterfaceInput(true);
                      me->EnableOrbiting = true;
                      // Last, so that the orbit goes on from the pose the flight ended in.
                      me->ResetValues();
                  });
}
