/*
 * Checks what the driver sees of the car "m4": dashboard needles, dashboard glow, lamp flares, the
 * high-beam button and the switch between interior and exterior. A test builds a Cockpit, writes
 * plain fields of the shared VehicleController, and then calls Update on a component or steps the
 * whole world. The results are read back from the component, its material, its lens flare or the
 * active state of objects. The flare test depends on the exact number of world steps, because
 * brightness is refreshed on every third one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Car/CarBehaviour.h"
#include "Car/CarDatabase.h"
#include "Car/CarInteriorManager.h"
#include "Car/CarLightFlare.h"
#include "Car/DashboardDial.h"
#include "Car/DashboardEmission.h"
#include "Car/LightLongButton.h"
#include "Car/VehicleController.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Game/ControllerButtons.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {
using engine::Vector3;

// The world stands first because members are built in this order: the car is instantiated into it,
// and the two component references are then taken from the car.
struct Cockpit {
    engine::testing::TestWorld world;
    engine::GameObject& car = CarDatabase::Instance()->Instantiate("m4");
    VehicleController& controller = *car.GetComponent<VehicleController>();
    CarInteriorManager& interior = *car.GetComponent<CarInteriorManager>();

    // Held still where it stands, so that the lamps stay where the test puts the camera.
    Cockpit() {
        controller.rigid()->SetIsKinematic(true);
        world.Step();
    }
    // Both the child at the path and the component on it must exist, since the results are
    // dereferenced without a check.
    template <typename T>
    T& In(const std::string& path) {
        return *car.transform().Find(path)->gameObject().GetComponent<T>();
    }
    // The tag marks this camera as the main one; nothing hands it to the flares. The returned
    // reference lets a test move it later.
    engine::GameObject& MainCamera(Vector3 at) {
        auto& camera = world.scene().CreateObject("Camera");
        camera.SetTag(engine::Camera::kMainCameraTag);
        camera.AddComponent<engine::Camera>();
        camera.transform().SetPosition(at);
        return camera;
    }
};
}  // namespace

TEST(DashboardDial, NeedlesTurnWithTheControllerAndAMphSpeedDialStopsShortOfFullScale) {
    Cockpit c;
    auto& speed = c.In<DashboardDial>("Interior/Dashboard/SpeedNeedle");
    auto& rpm = c.In<DashboardDial>("Interior/Dashboard/RPMNeedle");
    auto& fuel = c.In<DashboardDial>("Interior/Dashboard/FuelNeedle");
    auto& heat = c.In<DashboardDial>("Interior/Dashboard/HeatNeedle");
    ASSERT_EQ(speed.vehicleController.get(), &c.controller);
    auto z = [](DashboardDial& dial) { return dial.transform().localEulerAngles().z; };
    // Expected angle for a share of the dial's range, brought into 0 to 360 like the Euler angles
    // it is compared with. With limits 40 and -200, a share of 0.5 gives 40 - 120 + 360 = 280.
    auto sweep = [](DashboardDial& dial, float share) {
        return std::fmod(dial.zMinMax.x + share * (dial.zMinMax.y - dial.zMinMax.x) + 360, 360);
    };

    c.controller.speed = c.controller.maxSpeed;
    speed.Update();
    EXPECT_NEAR(speed.valueRotate, 1, 1e-6f) << "km/h: the whole range";
    // The speed is turned into miles but still measured against the same maxSpeed, so at top speed
    // the needle reaches about 62% of its range.
    speed.mph = true;
    speed.Update();
    EXPECT_NEAR(speed.valueRotate, 0.6213712f, 1e-6f);
    EXPECT_NEAR(z(speed), sweep(speed, 0.6213712f), 1e-2f);

    // Equal limits leave a range of zero, where a plain division would give NaN; the share has to
    // be 0 and the needle at its lower limit.
    c.controller.minEngineRPM = c.controller.maxEngineRPM = 3000;
    rpm.Update();
    EXPECT_EQ(rpm.valueRotate, 0) << "no range: the needle rests";
    EXPECT_NEAR(z(rpm), sweep(rpm, 0), 1e-3f);

    c.controller.fuelTank = c.controller.fuelTankCapacity / 4;
    // A share of 0.75 at 90 means a scale that is full at 120, counted from zero.
    c.controller.engineHeat = 90;
    fuel.Update();
    heat.Update();
    EXPECT_FLOAT_EQ(fuel.valueRotate, 0.25f);
    EXPECT_FLOAT_EQ(heat.valueRotate, 0.75f);
    EXPECT_FLOAT_EQ(heat.engineHeat, 90);
}

TEST(DashboardEmission, TheDashboardCopyGlowsWithTheLowBeams) {
    Cockpit c;
    auto& emission = c.In<DashboardEmission>("Interior/Dashboard");
    ASSERT_TRUE(emission.material);
    // The suffix shows that the component works on its own copy, so lighting this dashboard leaves
    // the source material alone.
    EXPECT_EQ(emission.material->name(), "Dashboard[[ INSTANCE ]]");
    EXPECT_EQ(emission.GetShadedMaterial(), emission.material);
    emission.Update();  // the first frame applies the state: lights off
    EXPECT_FALSE(emission.material->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(DashboardEmission::GetEmission(*emission.material));
    // Setting the flag does not touch the material by itself; the next Update carries it over.
    c.controller.lowBeamHeadLightsOn = true;
    emission.Update();
    EXPECT_TRUE(emission.material->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(emission.material->globalIlluminationFlags(),
              engine::MaterialGlobalIlluminationFlags::BakedEmissive);
    EXPECT_TRUE(DashboardEmission::GetEmission(*emission.material));
}

TEST(CarLightFlare, BrightnessFollowsTheLampsTheCameraDistanceAndTheAngleEveryThirdFrame) {
    Cockpit c;
    auto& head = c.In<CarLightFlare>("Lights/HeadLightLeft");
    auto& lens = *head.lensFlare;
    Vector3 lamp = head.transform().position();
    // Two units aside and ten ahead put the camera at d = 10.198 and a = 11.31 degrees, so the
    // expected brightness is 0.8869 × 0.5883 / 3 = 0.174.
    auto& camera = c.MainCamera(lamp + Vector3{2, 0, 10});
    c.controller.lowBeamHeadLightsOn = true;
    for (int i = 0; i < 3; ++i) c.world.Step();
    // Off the axis by atan(2 / 10): (300 - 3a) / 300 × (1.5 × 4 / d) / 3.
    float d = std::sqrt(104.0f), a = std::atan2(2.0f, 10.0f) * engine::Mathf::Rad2Deg;
    float expected = (300 - 3 * a) / 300 * (1.5f * 4 / d) / 3;
    EXPECT_NEAR(head.finalFlareBrightness, expected, 1e-4f);
    EXPECT_NEAR(lens.brightness(), expected * 1.5f, 1e-4f);
    // The switch is thrown just after a refresh, so two steps must show the old value and the
    // third the new one. An extra step earlier in the test would shift this rhythm and fail the
    // check.
    c.controller.highBeamHeadLightsOn = true;
    c.world.Step();
    c.world.Step();
    EXPECT_NEAR(lens.brightness(), expected * 1.5f, 1e-4f) << "untouched between the third frames";
    c.world.Step();
    EXPECT_NEAR(lens.brightness(), expected * 1.5f * 1.4f, 1e-4f);

    // Straight along the axis the last brightness stays; at the flare, or behind it, none.
    camera.transform().SetPosition(lamp + head.transform().forward() * 5);
    for (int i = 0; i < 3; ++i) c.world.Step();
    EXPECT_NEAR(head.finalFlareBrightness, expected, 1e-4f);
    camera.transform().SetPosition(lamp);
    for (int i = 0; i < 3; ++i) c.world.Step();
    EXPECT_EQ(lens.brightness(), 0);
    // Directly behind, the angle is 180 and the factor (300 - 540) / 300 = -0.8, which has to be
    // held at zero.
    camera.transform().SetPosition(lamp - head.transform().forward() * 5);
    for (int i = 0; i < 3; ++i) c.world.Step();
    EXPECT_EQ(lens.brightness(), 0) << "never below zero";

    // Brake lamps stay dark without the low beams, even braking; the reverse lamp shows reversing.
    auto& brake = c.In<CarLightFlare>("Lights/BrakeLightLeft");
    auto& reverse = c.In<CarLightFlare>("Lights/ReverseLight");
    EXPECT_EQ(brake.direction, CarLightFlareDirection::Rear);
    c.controller.lowBeamHeadLightsOn = false;
    c.controller.brakeInput = 1;
    c.world.Step();
    EXPECT_EQ(brake.intensity, 0);
    c.controller.direction = -1;
    c.controller.gasInput = -0.5f;
    // One step is enough here: intensity does not wait for the third frame as brightness does.
    c.world.Step();
    EXPECT_EQ(reverse.intensity, 1);
}

TEST(LightLongButton, HoldingItFlashesTheLocalCarsHighBeams) {
    Cockpit c;
    Initializer::Initialized = true;  // the hub's scene was reached through start-up
    auto& hub = c.world.scene().CreateObject("InGameManager").AddComponent<InGameManager>();
    auto& object = c.world.scene().CreateObject("BrightLightButton");
    auto& button = object.AddComponent<engine::ui::Button>();
    auto& own = object.AddComponent<engine::ui::Image>();
    auto& long_ = object.AddComponent<LightLongButton>();
    long_.lightIcon = &object.CreateChild("Icon").AddComponent<engine::ui::Image>();
    long_.buttonActiveColor = {0.2f, 0.4f, 0.6f, 1};
    long_.buttonDeactiveColor = {0.1f, 0.1f, 0.1f, 1};
    // The new components get a frame before the first press. From here on the test drives the
    // Button alone, and LightLongButton has to react through it.
    c.world.Step();
    button.PointerDown();
    EXPECT_FALSE(c.controller.highLightsOnLensFlare) << "no local car yet";
    button.PointerUp();
    // The car is set after the hub and the button have already run a frame, so it has to be looked
    // up at the press and not remembered from the start.
    hub.localVehicleBehaviour = c.car.GetComponent<CarBehaviour>();
    button.PointerDown();
    EXPECT_TRUE(c.controller.highLightsOnLensFlare);
    // The icon turns a fixed green and later white, while the button's own image takes the two
    // configured colours.
    EXPECT_EQ(long_.lightIcon->color(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(own.color(), long_.buttonActiveColor);
    button.PointerUp();
    EXPECT_FALSE(c.controller.highLightsOnLensFlare);
    EXPECT_EQ(long_.lightIcon->color(), engine::Color::white());
    EXPECT_EQ(own.color(), long_.buttonDeactiveColor);
}

TEST(CarInteriorManager, TheInteriorShowsTheMirrorButtonAndTheExteriorPutsTheRearCameraAway) {
    Cockpit c;
    auto& buttons = c.world.scene().CreateObject("ControllerButtons").AddComponent<ControllerButtons>();
    auto& mirror = c.world.scene().CreateObject("MirrorButton");
    buttons.mirrorButton = &mirror.transform();
    c.world.Step();
    EXPECT_FALSE(c.interior.interior->activeSelf()) << "the exterior from the start";
    c.interior.EnableInterior();
    EXPECT_TRUE(mirror.activeSelf());
    EXPECT_TRUE(c.interior.interior->activeSelf());
    EXPECT_FALSE(c.interior.exterior->activeSelf());
    c.interior.ToggleCamera();
    EXPECT_TRUE(c.interior.rearCamera->activeSelf());
    c.interior.ToggleCamera();
    EXPECT_FALSE(c.interior.rearCamera->activeSelf());
    // The third toggle leaves the rear camera on, so that EnableExterior has something to turn
    // off.
    c.interior.ToggleCamera();
    c.interior.EnableExterior();
    EXPECT_FALSE(c.interior.rearCamera->activeSelf()) << "the third person turns the rear camera off";
    EXPECT_FALSE(mirror.activeSelf());
    EXPECT_TRUE(c.interior.exterior->activeSelf());
    // The exterior is showing at this point, so a hidden interior after the call proves that the
    // models were not swapped.
    c.interior.enableInteriorExteriorChange = false;
    c.interior.EnableInterior();
    EXPECT_FALSE(c.interior.interior->activeSelf()) << "models stay when switching is off";
}
