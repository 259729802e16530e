/*
 * Creates what a driven scene needs: the vehicle scene manager, a camera rig with the main camera
 * as its child, and a canvas of touch controls. The controls are children of one panel, and their
 * references are stored in a single component on the panel's parent, so the panel can be hidden
 * without switching that component off.
 */
#include "Scenes/DrivingObjects.h"

#include "Game/VehicleCamera.h"
#include "Scenes/SceneWidgets.h"
#include "UI/Game/MobileDriveButtons.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleSceneManager.h"

namespace {
using SceneWidgets::MakeButton;
using SceneWidgets::Place;

// The range is set before the value, so the start value is judged against the final range. It is
// set without notifying, so building the slider does not count as input.
engine::ui::Slider& MakeSlider(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                               engine::Vector2 size, float min, float max, float value) {
    auto& object = parent.CreateChild(name);
    Place(object, position, size);
    object.AddComponent<engine::ui::Image>();
    auto& slider = object.AddComponent<engine::ui::Slider>();
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    slider.SetValueWithoutNotify(value);
    return slider;
}
}  // namespace

void AddDrivingObjects(engine::Scene& scene) {
    scene.CreateObject(engine::VehicleSceneManager::kObjectName).AddComponent<engine::VehicleSceneManager>();

    auto& rig = scene.CreateObject("VehicleCamera");
    rig.AddComponent<VehicleCamera>();
    auto& lens = rig.CreateChild("MainCamera");
    // The tag goes on the child that holds the camera, not on the rig that moves it.
    lens.SetTag(engine::Camera::kMainCameraTag);
    lens.AddComponent<engine::Camera>();

    auto& canvas = scene.CreateObject("DriveControlsCanvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& root = canvas.CreateChild("MobileDriveButtons");
    auto& controls = root.AddComponent<MobileDriveButtons>();
    auto& panel = root.CreateChild("Controls");
    controls.panel = &panel;
    controls.leftButton = &MakeButton(panel, "LeftButton", {-820, -380}, {180, 180});
    controls.rightButton = &MakeButton(panel, "RightButton", {-600, -380}, {180, 180});
    // Centred between the left and right buttons and covering both, as another way to steer. The
    // gradual gas slider shares its centre with the gas button in the same way.
    controls.steeringWheel = &MakeSlider(panel, "SteeringWheel", {-700, -380}, {400, 120}, -1, 1, 0);
    controls.brakeButton = &MakeButton(panel, "BrakeButton", {560, -400}, {160, 200});
    controls.normalGasPedalButton = &MakeButton(panel, "GasButton", {800, -380}, {160, 240});
    controls.gradualGasPedalSlider = &MakeSlider(panel, "GradualGas", {800, -380}, {160, 320}, 0, 1, 0);
    controls.handbrakeButton = &MakeButton(panel, "HandbrakeButton", {560, -180}, {140, 140});
    controls.boostButton = &MakeButton(panel, "BoostButton", {800, -120}, {140, 140});
    controls.gearLever = &MakeSlider(panel, "GearLever", {880, 120}, {120, 360}, 0, 1, 0);
}
