/*
 * Checks how the on-screen driving controls turn held buttons and slider positions into gas,
 * brake, steering and a gear lever position, and how those reach a car. MakeControls builds a
 * complete set in the active scene, so a TestWorld has to exist first. The first two tests read
 * the values straight from the controls, while the last runs physics steps and looks at the cars.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/MobileDriveButtonsBase.h"
#include "engine/vehicle/TestCar.h"
#include "engine/vehicle/VehicleSceneManager.h"

using namespace vehicle_test;

namespace {
struct Controls {
    MobileDriveButtonsBase* controls;
    ui::Button *gas, *brake, *left, *right, *handbrake;
    ui::Slider *gradual, *lever;
};

// The name is a parameter so that a test can put two separate sets into one scene.
Controls MakeControls(const std::string& name = "DriveControls") {
    auto& root = SceneManager::GetActiveScene().CreateObject(name);
    auto& panel = root.CreateChild("Panel");
    Controls c{};
    c.controls = &root.AddComponent<MobileDriveButtonsBase>();
    c.controls->panel = &panel;
    auto button = [&](const char* n) { return &panel.CreateChild(n).AddComponent<ui::Button>(); };
    c.gas = button("Gas");
    c.brake = button("Brake");
    c.left = button("Left");
    c.right = button("Right");
    c.handbrake = button("Handbrake");
    c.gradual = &panel.CreateChild("GradualGas").AddComponent<ui::Slider>();
    c.lever = &panel.CreateChild("GearLever").AddComponent<ui::Slider>();
    // These references are assigned only after AddComponent has returned, so the component cannot
    // rely on them while it is being added.
    c.controls->normalGasPedalButton = c.gas;
    c.controls->gradualGasPedalSlider = c.gradual;
    c.controls->brakeButton = c.brake;
    c.controls->leftButton = c.left;
    c.controls->rightButton = c.right;
    c.controls->handbrakeButton = c.handbrake;
    c.controls->gearLever = c.lever;
    return c;
}
}  // namespace

TEST(MobileDriveButtonsBase, TheGasIsTheSumOfTheTwoGasControlsAndAHiddenControlGivesNothing) {
    engine::testing::TestWorld world;
    Controls c = MakeControls();
    world.Step();
    c.gradual->DragTo(0.4f);
    EXPECT_FLOAT_EQ(c.controls->gasInput(), 0.4f);
    c.gas->PointerDown();
    // 0.4 from the slider and 1 from the button add up to 1.4, which is cut to 1.
    EXPECT_FLOAT_EQ(c.controls->gasInput(), 1.0f) << "the sum, at most full gas";
    c.gas->PointerUp();
    // The slider still stands at 0.4, so the 0 below comes from its object being inactive, not
    // from its value.
    c.gradual->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(c.controls->gasInput(), 0.0f) << "the hidden gradual control";
    c.gas->PointerDown();
    EXPECT_FLOAT_EQ(c.controls->gasInput(), 1.0f);
    c.gas->gameObject().SetActive(false);
    // No PointerUp is sent here; deactivating the object has to end the press, or the gas would
    // stay on.
    EXPECT_FLOAT_EQ(c.controls->gasInput(), 0.0f) << "a button hidden while held lets go";

    c.right->PointerDown();
    c.brake->PointerDown();
    VehicleInputs in = c.controls->Inputs();
    EXPECT_EQ(in.steer, 1);
    EXPECT_EQ(in.brake, 1);
    c.left->PointerDown();
    EXPECT_EQ(c.controls->steerInput(), 0) << "both ways at once steer straight";

    c.controls->SetShown(false);
    EXPECT_FALSE(c.controls->shown());
    in = c.controls->Inputs();
    // The brake button was never released, so hiding the controls must itself bring the brake from
    // 1 to 0.
    EXPECT_EQ(in.brake, 0);
    EXPECT_EQ(in.steer, 0);
}

TEST(MobileDriveButtonsBase, TheGearLeverHasDriveNeutralAndReverse) {
    engine::testing::TestWorld world;
    Controls c = MakeControls();
    world.Step();
    struct Row {
        float value;
        VehicleInputs::Lever lever;
    };
    // The rows sit on both sides of each border: 0.44 is still Drive, 0.45 and 0.55 are both
    // Neutral, and 0.56 is already Reverse.
    for (Row row : {Row{0, VehicleInputs::Lever::Drive}, Row{0.44f, VehicleInputs::Lever::Drive},
                    Row{0.45f, VehicleInputs::Lever::Neutral}, Row{0.55f, VehicleInputs::Lever::Neutral},
                    Row{0.56f, VehicleInputs::Lever::Reverse}, Row{1, VehicleInputs::Lever::Reverse}}) {
        c.lever->SetValue(row.value);
        EXPECT_EQ(c.controls->lever(), row.lever) << row.value;
    }
}

TEST(MobileDriveButtonsBase, ThePlayerDrivesTheActivePlayerVehicleWithTheControls) {
    engine::testing::TestWorld world;
    FlatGround();
    Controls c = MakeControls();
    Controls second = MakeControls("MoreControls");
    auto& car = MakeCar();
    CarSetup other;
    other.name = "Other";
    // Thirty metres to the side, so the two cars cannot touch while the first one drives off in a
    // turn.
    other.position = {-30, 0.6f, 0};
    auto& parked = MakeCar(other);
    world.RunFor(0.5f, kStep);
    EXPECT_TRUE(c.controls->isRegistered());
    EXPECT_FALSE(second.controls->isRegistered()) << "one instance per scene";
    second.gas->PointerDown();
    world.RunFor(0.5f, kStep);
    EXPECT_EQ(car.gasInput, 0) << "the second set drives nothing";

    c.gas->PointerDown();
    c.right->PointerDown();
    world.RunFor(2, kStep);
    EXPECT_GT(car.speed, 10);
    EXPECT_FLOAT_EQ(car.steerInput, 1);
    EXPECT_LT(parked.speed, 0.1f) << "only the active player vehicle";

    // The gas button is still held from before. Switching the active vehicle is enough to send the
    // same input to the other car, with no new press.
    VehicleSceneManager::Instance()->SetActivePlayerVehicle(&parked);
    world.RunFor(2, kStep);
    EXPECT_GT(parked.speed, 5);
}
