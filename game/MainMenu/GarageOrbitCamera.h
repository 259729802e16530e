#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

class GarageScreen;

// The main menu's camera orbiting the shown car while the garage screen is open: dragging the
// player's pointer (a finger or the mouse) from outside the interface gives it a spin that dies down,
// advanced in steps of the physics step's length; it can also fly to face a transform.
class GarageOrbitCamera : public SingletonComponent<GarageOrbitCamera> {
public:
    enum class InputType : int { AUTOMATIC = 0, MOUSE = 1, TOUCH = 2 };

    // The point orbited.
    engine::Ref<engine::Transform> target;
    bool useable = true;
    // The mouse button held to orbit (0 left).
    int orbitKey = 0;
    bool EnableOrbiting = true;
    bool doOrbit = false;
    // Drag sensitivity at a 1920-pixel-wide screen.
    float xSpeed = 10;
    float distance = 5;
    float lerpDistance = 5;
    bool limitToXAxis = false;
    bool limitToYAxis = false;
    // Pitch and yaw limits in degrees; both 0 means no limit.
    float yMinLimit = -20, yMaxLimit = 80;
    float xMinLimit = -360, xMaxLimit = 0;
    float smoothTime = 2;
    // Yaw and pitch in degrees.
    float rotationYAxis = 0, rotationXAxis = 0;
    engine::Quaternion rotation;
    // Degrees per step.
    float velocityX = 0, velocityY = 0;
    bool enableAutomaticOrbiting = false;
    float orbitingSpeed = 1;
    bool uiBlocking = false;
    bool uiBlockingExternal = false;
    bool ignoreTimeScale = true;
    float usedTime = 0;
    InputType InputSelection = InputType::AUTOMATIC;
    bool useTouch = true;
    engine::Ref<engine::ui::EventSystem> eventSystem;
    float resetDist = 5;
    engine::Quaternion resetRotation;
    engine::Ref<GarageScreen> garageScreen;
    float timer = 0;
    float determinicticSpeed = 0;

    // Flies in 0.5 s to face the transform from the orbit distance; the interface takes no input
    // meanwhile.
    void LookAtTransform(engine::Transform& lookAt);
    // Reads yaw and pitch again from the camera's rotation and stops every motion. The angles are
    // put inside their limits by whole turns, so a camera that faces where it did keeps facing there.
    void ResetValues();
    // Back to the rotation and distance of the start.
    void ResetPosition();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    // One step of the orbit; without smoothing the distance jumps to its goal and no input is read.
    void OrbitStep(bool smoothed);
    engine::Routine StoreResetPose();

    engine::tween::Tween flight_;
    // The pointer went down on the interface: its drag does not orbit.
    bool pressOnInterface_ = false;
};
