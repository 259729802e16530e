/*
 * Drives whole cars over simulated ground with fixed pedal and steering inputs and judges the
 * handling by what can be measured: times, distances, gears, wheel slip and torque. A test builds
 * a world, the ground and then the car, holds inputs over many steps and reads the car's public
 * state, sometimes through a callback during the run. Comparisons such as ABS on and off give each
 * run a world of its own, so that nothing carries over from one to the next. Most limits are
 * shares or ranges rather than exact values, because the results come from the physics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/vehicle/MobileDriveButtonsBase.h"
#include "engine/vehicle/TestCar.h"
#include "engine/vehicle/VehicleSceneManager.h"

using namespace vehicle_test;

namespace {
// Seconds from a standstill to 100 km/h at full gas on the flat.
float TimeTo100(float torque) {
    // The new world makes two calls comparable. HoldUntil gives up after 30 s, and the caller
    // takes a result that is not above zero to mean that 100 km/h was never reached.
    engine::testing::TestWorld world;
    FlatGround();
    CarSetup setup;
    setup.engineTorque = torque;
    auto& car = MakeCar(setup);
    return HoldUntil(
        world, car, kFullGas, [&] { return car.speed >= 100; }, 30);
}

// The sideways distance the rear axle slides in a handbrake turn: 5 s of full gas, then full
// lock with a 0.5 s pull of the handbrake and part gas for 3 s.
float SlideOfHandbrakeTurn(int preset, VehicleAssists assists) {
    engine::testing::TestWorld world;
    FlatGround();
    // The preset is chosen before the car is made, so that it holds from the car's first step. A
    // new world starts again from the default settings, so the choice does not leak into the next
    // run.
    VehicleSettings::Instance().behaviorSelectedIndex = preset;
    auto& car = MakeCar();
    car.assists = assists;
    Hold(world, car, kFullGas, 5);
    float slide = 0;
    // With steps of 0.02 s, 150 of them make the 3 s of the turn and the first 25 the 0.5 s on the
    // handbrake.
    for (int i = 0; i < 150; ++i) {
        car.ApplyPlayerInputs({0.6f, 0, 1, i < 25 ? 1.0f : 0.0f});
        world.Step(kStep);
        // Speed is in km/h, hence the division by 3.6. At 36 km/h and a drift angle of 30 degrees
        // a step adds 0.5 * 10 m/s * 0.02 s = 0.1 m. The absolute value keeps slides to the left
        // and to the right from cancelling out.
        slide += std::fabs(std::sin(car.driftAngle * Mathf::Deg2Rad)) * car.speed / 3.6f * kStep;
    }
    return slide;
}
}  // namespace

TEST(VehicleControllerBase, ACarWithMoreTorqueReaches100Sooner) {
    float weak = TimeTo100(200);
    float strong = TimeTo100(400);
    ASSERT_GT(weak, 0) << "the weak car never reached 100 km/h";
    ASSERT_GT(strong, 0);
    EXPECT_LT(strong, weak * 0.85f);
}

TEST(VehicleControllerBase, GearsGoUpWithSpeedAndDownWhenBraking) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    // Starts with the gear the car is in, so the list is one longer than the number of shifts: the
    // four entries asked for below mean three shifts.
    std::vector<int> up{car.currentGear};
    float speedAtFirstShift = -1;
    Hold(world, car, kFullGas, 14, [&] {
        if (car.currentGear != up.back()) {
            // The -1 marks that no shift has been seen yet, so later shifts leave the recorded
            // speed alone.
            if (speedAtFirstShift < 0) speedAtFirstShift = car.speed;
            up.push_back(car.currentGear);
        }
    });
    ASSERT_GE(up.size(), 4u) << "only " << up.size() - 1 << " shifts in 14 s";
    for (size_t i = 1; i < up.size(); ++i) EXPECT_EQ(up[i], up[i - 1] + 1) << "shift " << i;
    // The first shift comes at the threshold share of first gear's top speed.
    EXPECT_NEAR(speedAtFirstShift, car.gears[0].maxSpeed * car.gearShiftingThreshold, 6.0f);

    int top = car.currentGear;
    std::vector<int> down{top};
    HoldUntil(
        world, car, kFullBrake,
        [&] {
            // Stopping below 1 km/h ends the run before the held brake can put the standing car
            // into reverse, which would disturb the list of gears.
            if (car.currentGear != down.back()) down.push_back(car.currentGear);
            return car.speed < 1;
        },
        15);
    // Gears count from 0, so the car has to be back in first gear by the time it stands.
    EXPECT_EQ(down.back(), 0);
    for (size_t i = 1; i < down.size(); ++i) EXPECT_EQ(down[i], down[i - 1] - 1) << "shift " << i;
}

TEST(VehicleControllerBase, ShiftsTakeTheirDelayWithoutDrive) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    // Half a second spans about 25 steps, long enough to measure the delay against the length of a
    // step.
    car.gearShiftingDelay = 0.5f;
    HoldUntil(
        world, car, kFullGas, [&] { return car.changingGear; }, 10);
    ASSERT_TRUE(car.changingGear);
    int from = car.currentGear;
    float shifting = 0;
    HoldUntil(
        world, car, kFullGas,
        [&] {
            if (car.changingGear) {
                EXPECT_EQ(car.engineTorqueNow(), 0) << "drive during the shift";
            }
            // The step in which the shift ends is counted too, so the sum can be off by a step.
            // The tolerance of one and a half steps allows 0.47 to 0.53 s.
            shifting += kStep;
            return !car.changingGear;
        },
        2);
    EXPECT_NEAR(shifting, 0.5f, kStep * 1.5f);
    EXPECT_EQ(car.currentGear, from + 1);
}

TEST(VehicleControllerBase, TopSpeedIsWhereTheEnginePushesNoFurther) {
    engine::testing::TestWorld world;
    FlatGround();
    CarSetup setup;
    setup.maxSpeed = 90;
    auto& car = MakeCar(setup);
    float fastest = 0;
    // Keeps the highest speed of the whole run, so overshooting the limit of 90 for a moment
    // counts as well as the speed at the end.
    Hold(world, car, kFullGas, 20, [&] { fastest = std::max(fastest, car.speed); });
    EXPECT_GT(fastest, 85);
    EXPECT_LT(fastest, 93);
}

TEST(VehicleControllerBase, AbsKeepsTheWheelsTurningUnderFullBrakingAndStopsShorter) {
    struct Run {
        // Starts at 1, a wheel rolling as fast as the car, and can only be lowered by the minimum
        // taken during braking.
        float slowestWheelShare = 1;  // the slowest front wheel's speed over the car's, while > 40 km/h
        float distance = 0;
    };
    auto brake = [](bool abs) {
        engine::testing::TestWorld world;
        FlatGround();
        auto& car = MakeCar();
        car.assists.ABS = abs;
        HoldUntil(
            world, car, kFullGas, [&] { return car.speed >= 100; }, 20);
        Run run;
        // The car starts out facing +z and is not steered, so the difference in z is the braking
        // distance.
        float start = car.transform().position().z;
        HoldUntil(
            world, car, kFullBrake,
            [&] {
                // Low speeds are left out because the share divides by the car's speed, and near a
                // standstill small differences would swing it widely.
                if (car.speed > 40) {
                    WheelCollider& wheel = car.frontLeftWheel->wheelCollider();
                    // Radians per second times the radius give m/s, and 3.6 turns that into km/h.
                    // A wheel of 0.4 m at 50 rad/s rolls at 72 km/h; on a car doing 90 the share
                    // is 0.8, on a locked wheel it is 0.
                    float rolling = wheel.angularVelocity() * wheel.radius * 3.6f;
                    run.slowestWheelShare = std::min(run.slowestWheelShare, rolling / car.speed);
                }
                return car.speed < 1;
            },
            15);
        run.distance = car.transform().position().z - start;
        return run;
    };
    Run locked = brake(false);
    Run abs = brake(true);
    EXPECT_LT(locked.slowestWheelShare, 0.05f) << "without ABS the front wheels lock";
    EXPECT_GT(abs.slowestWheelShare, 0.5f) << "with ABS they keep turning";
    EXPECT_LT(abs.distance, locked.distance * 0.9f);
}

TEST(VehicleControllerBase, TheDriftPresetSlidesFurther) {
    // Index 0 is the normal preset and 2 the drift preset. Both runs go without assists, so the
    // preset alone makes the difference.
    float normal = SlideOfHandbrakeTurn(0, {});
    float drift = SlideOfHandbrakeTurn(2, {});
    EXPECT_GT(drift, normal * 2.0f) << "normal " << normal << " m, drift " << drift << " m";
}

// Each assist against the same car without it: TCS against wheelspin at the start, ESP and the
// steering helper against the slide of a handbrake turn.
TEST(VehicleControllerBase, EachAssistChangesWhatTheWheelsDo) {
    // Returns the time to 100 km/h and hands back the largest forward slip of a rear wheel through
    // the reference, which it resets itself, so the caller may pass an uninitialized variable.
    auto launch = [](bool tcs, float& slip) {
        engine::testing::TestWorld world;
        FlatGround();
        CarSetup setup;
        // Enough torque to break the rear wheels loose; without wheelspin there would be nothing
        // for TCS to hold back.
        setup.engineTorque = 500;
        auto& car = MakeCar(setup);
        car.assists.TCS = tcs;
        slip = 0;
        // From half a second on, when the car has settled on its wheels and set off.
        float t = HoldUntil(
            world, car, kFullGas,
            [&] {
                WheelHit hit;
                // A wheel off the ground reports no hit, and its slip is then not read.
                if (Time::time() > 0.5f && car.rearLeftWheel->wheelCollider().GetGroundHit(hit))
                    slip = std::max(slip, hit.forwardSlip);
                return car.speed >= 100;
            },
            20);
        return t;
    };
    float spin, grip;
    float withoutTcs = launch(false, spin);
    float withTcs = launch(true, grip);
    EXPECT_GT(spin, 2.0f) << "the rear wheels spin without TCS";
    EXPECT_LT(grip, 0.5f) << "TCS keeps them gripping";
    EXPECT_LT(withTcs, withoutTcs);

    VehicleAssists esp;
    esp.ESP = true;
    // ESP is measured on the drift preset and the helper below on the normal one, each against a
    // run of the same preset without assists. Comparing across presets would mix in the difference
    // between the presets themselves.
    EXPECT_LT(SlideOfHandbrakeTurn(2, esp), SlideOfHandbrakeTurn(2, {}) * 0.85f) << "ESP";
    VehicleAssists helper;
    helper.steeringHelper = true;
    EXPECT_LT(SlideOfHandbrakeTurn(0, helper), SlideOfHandbrakeTurn(0, {}) * 0.9f) << "steering helper";
}

// One row of the drive table: which axles must receive torque and, when both do, in what ratio.
// With a single driven axle rearShare is not read, so those rows hold 0.
struct DriveCase {
    VehicleControllerBase::WheelType type;
    bool front, rear;
    float rearShare;  // of the torque on one rear wheel over one front wheel (when both are driven)
};
class DriveTypes : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveTypes, TheEngineDrivesTheWheelsOfTheDriveType) {
    const DriveCase& c = GetParam();
    engine::testing::TestWorld world;
    FlatGround();
    CarSetup setup;
    setup.drive = c.type;
    auto& car = MakeCar(setup);
    // Lets the car settle on its wheels before the gas goes on and the torque is read.
    world.RunFor(0.5f, kStep);
    Hold(world, car, {0.3f, 0, 0}, 0.2f);
    float front = car.frontLeftWheel->wheelCollider().motorTorque;
    float rear = car.rearLeftWheel->wheelCollider().motorTorque;
    EXPECT_EQ(front > 0, c.front);
    EXPECT_EQ(rear > 0, c.rear);
    EXPECT_EQ(car.frontRightWheel->wheelCollider().motorTorque, front) << "left and right alike";
    // Guards the division: with rear-wheel drive the front torque is zero and the ratio has no
    // meaning.
    if (c.front && c.rear) {
        EXPECT_NEAR(rear / front, c.rearShare, 1e-3f);
    }
    EXPECT_GT(car.speed, 1) << "and the car moves";
}

// The first row expects drive on the front axle only, the second on the rear only. An even split
// gives a ratio of 1; the biased one gives the rear 0.7 against 0.3, so a rear wheel gets about
// 2.33 times the torque of a front wheel.
INSTANTIATE_TEST_SUITE_P(, DriveTypes,
                         ::testing::Values(DriveCase{VehicleControllerBase::WheelType::FWD, true, false, 0},
                                           DriveCase{VehicleControllerBase::WheelType::RWD, false, true, 0},
                                           DriveCase{VehicleControllerBase::WheelType::AWD, true, true, 1},
                                           DriveCase{VehicleControllerBase::WheelType::BIASED, true, true,
                                                     0.7f / 0.3f}));

TEST(VehicleControllerBase, BrakingAtAStandstillReversesAndTheGasGoesForwardAgain) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    world.RunFor(0.5f, kStep);
    // From a standstill the brake pedal acts as the gas in reverse: gasInput turns negative while
    // brakeInput stays at zero, and two seconds are enough to get more than a metre back.
    Hold(world, car, kFullBrake, 2);
    EXPECT_EQ(car.direction, -1);
    EXPECT_LT(car.gasInput, 0);
    EXPECT_EQ(car.brakeInput, 0) << "the brake pedal drives backwards";
    EXPECT_LT(car.transform().position().z, -1.0f);
    // The gas first brakes the reversing car, then drives it forward.
    float z = car.transform().position().z;
    // The three seconds have to cover both stopping the reversing car and driving it more than a
    // metre past the place where the gas went on.
    Hold(world, car, kFullGas, 3);
    EXPECT_EQ(car.direction, 1);
    EXPECT_GT(car.transform().position().z, z + 1.0f);
}

TEST(VehicleControllerBase, TheGearLeverPutsTheCarInNeutralAndReverse) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    world.RunFor(0.5f, kStep);
    // The gas is fully down here and in the reverse inputs below, so the lever alone decides
    // whether the engine revs freely or drives the car backwards.
    VehicleInputs neutral{1, 0, 0, 0, 0, VehicleInputs::Lever::Neutral};
    Hold(world, car, neutral, 2);
    EXPECT_TRUE(car.NGear);
    EXPECT_LT(car.speed, 0.5f) << "no drive in neutral";
    EXPECT_GT(car.engineRPM, car.maxEngineRPM * 0.8f) << "the engine revs freely";
    VehicleInputs reverse{1, 0, 0, 0, 0, VehicleInputs::Lever::Reverse};
    Hold(world, car, reverse, 2);
    EXPECT_FALSE(car.NGear);
    EXPECT_EQ(car.direction, -1);
    EXPECT_LT(car.transform().position().z, -1.0f);
}

TEST(VehicleControllerBase, ASpawnedCarRunsItsEngineAndAKilledEngineDrivesNothing) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    world.Step(kStep);
    // Nothing has called StartEngine: a spawned car has to start its engine by itself within the
    // first step.
    EXPECT_TRUE(car.engineRunning);
    car.ToggleEngine();
    EXPECT_FALSE(car.engineRunning);
    Hold(world, car, kFullGas, 2);
    EXPECT_LT(car.speed, 0.5f);
    EXPECT_LT(car.engineRPM, 1.0f);
    // The same toggle starts the engine again, and the same two seconds of gas that moved nothing
    // before must now bring the car above 10 km/h.
    car.ToggleEngine();
    Hold(world, car, kFullGas, 2);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_GT(car.speed, 10);
}

TEST(VehicleControllerBase, TheEngineWarmsUpAndAnEmptyTankStopsIt) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    car.useFuelConsumption = true;
    float cold = car.engineHeat;
    Hold(world, car, kFullGas, 10);
    EXPECT_GT(car.engineHeat, cold + 10);
    EXPECT_LT(car.fuelTank, car.fuelTankCapacity);
    // So little fuel that two seconds of full gas use it up. The level has to stop at exactly 0
    // and not go below it, since the check is for equality.
    car.fuelTank = 0.05f;
    Hold(world, car, kFullGas, 2);
    EXPECT_EQ(car.fuelTank, 0);
    EXPECT_FALSE(car.engineRunning);
    car.StartEngine();
    EXPECT_FALSE(car.engineRunning) << "no start on an empty tank";
}

TEST(VehicleControllerBase, BoostPushesHarderWhileItLasts) {
    auto run = [](bool boost) {
        engine::testing::TestWorld world;
        FlatGround();
        auto& car = MakeCar();
        // Boost is enabled on both cars, so the two runs differ only in whether the boost input is
        // held.
        car.useNOS = true;
        // Both cars first gather the same speed, and only the gain over the following two seconds
        // is compared.
        Hold(world, car, kFullGas, 6);
        float from = car.speed;
        Hold(world, car, {1, 0, 0, 0, boost ? 1.0f : 0.0f}, 2);
        return std::pair{car.speed - from, car.NoS};
    };
    auto [plain, fullTank] = run(false);
    auto [boosted, used] = run(true);
    EXPECT_GT(boosted, plain * 1.2f);
    EXPECT_EQ(fullTank, 100);
    // Two seconds of boost take half of the 100 in the tank, about 25 a second; the run that did
    // not ask for boost keeps its tank full.
    EXPECT_NEAR(used, 50, 1);
}

TEST(VehicleControllerBase, ACarLeftStillFallsAsleepAndWakesOnInput) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    Hold(world, car, kNothing, 4);
    ASSERT_TRUE(car.rigid()->IsSleeping());
    float y = car.transform().position().y;
    Hold(world, car, kNothing, 2);
    // Exact equality is meant: a sleeping body is not moved by the physics, so not even a tiny
    // drift is allowed.
    EXPECT_EQ(car.transform().position().y, y) << "asleep, it stays on its wheels";
    Hold(world, car, kFullGas, 0.2f);
    EXPECT_FALSE(car.rigid()->IsSleeping());
    EXPECT_GT(car.speed, 1);
}

TEST(VehicleControllerBase, TheHandbrakeHoldsACarOnARampAndLetGoItRollsBack) {
    engine::testing::TestWorld world;
    FlatGround();
    Ramp(10, 5, 60);
    auto& car = MakeCar();
    // Ends on the height or after 10 s, whichever comes first; the assertion that follows tells
    // the two apart.
    HoldUntil(
        world, car, kFullGas, [&] { return car.transform().position().y > 3; }, 10);
    ASSERT_GT(car.transform().position().y, 3) << "the car climbs the ramp";
    // The first three seconds bring the car to rest on the slope. Only then is its place noted, so
    // the next three measure holding and not the stopping distance.
    Hold(world, car, {0, 0, 0, 1}, 3);
    float z = car.transform().position().z;
    Hold(world, car, {0, 0, 0, 1}, 3);
    EXPECT_NEAR(car.transform().position().z, z, 0.05f) << "held";
    EXPECT_TRUE(car.rigid()->IsSleeping());
    car.KillEngine();  // no engine braking
    // The car has fallen asleep on the handbrake, and without input a sleeping car stays where it
    // is, so it has to be woken before it can roll.
    car.rigid()->WakeUp();
    Hold(world, car, kNothing, 3);
    EXPECT_LT(car.transform().position().z, z - 2) << "rolls back down";
}

TEST(VehicleControllerBase, WheelModelsFollowThePhysicsWheelsWithCamber) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    // Only the front wheels get camber; the rear ones stay upright and serve as the comparison at
    // the end.
    car.frontLeftWheel->camber = -2;
    car.frontRightWheel->camber = -2;
    Hold(world, car, {0.5f, 0, 1}, 1.5f);
    for (VehicleWheel* wheel : car.allWheels()) {
        Vector3 position;
        Quaternion rotation;
        wheel->wheelCollider().GetWorldPose(position, rotation);
        EXPECT_LT(Vector3::Distance(wheel->wheelModel->position(), position), 1e-4f) << wheel->name();
        EXPECT_NEAR(position.y, wheel->wheelCollider().radius, 0.05f)
            << wheel->name() << " stands on the ground";
    }
    // Steered, turning, and with the outer end of each front axle dipped by the camber.
    auto axle = [&](VehicleWheel& w) {
        // The model's own right axis, turned into the car's space, so that a body leaning in the
        // turn does not count as camber.
        return Quaternion::Inverse(car.transform().rotation()) * w.wheelModel->rotation() * Vector3::right();
    };
    EXPECT_GT(std::fabs(car.frontLeftWheel->wheelCollider().steerAngle), 5);
    EXPECT_EQ(car.rearLeftWheel->wheelCollider().steerAngle, 0);
    EXPECT_NE(car.frontLeftWheel->wheelCollider().spinAngle(), 0);
    // A unit axle tilted by 2 degrees drops by sin 2 = 0.035 at its end. The right axis points
    // outward on the right wheel but inward on the left one, which is why the left one is negated.
    float dip = std::sin(2 * Mathf::Deg2Rad);
    EXPECT_NEAR((-axle(*car.frontLeftWheel)).y, -dip, 1e-3f);
    EXPECT_NEAR(axle(*car.frontRightWheel).y, -dip, 1e-3f);
    EXPECT_NEAR(axle(*car.rearLeftWheel).y, 0, 1e-3f);
}

TEST(VehicleControllerBase, ExternallyDrivenAndUncontrolledCarsIgnoreThePlayer) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& controls =
        SceneManager::GetActiveScene().CreateObject("Controls").AddComponent<MobileDriveButtonsBase>();
    auto& gas = controls.gameObject().CreateChild("Gas").AddComponent<ui::Button>();
    controls.normalGasPedalButton = &gas;
    auto& car = MakeCar();
    world.Step(kStep);
    ASSERT_EQ(VehicleSceneManager::Instance()->activePlayerVehicle.get(), &car);
    // The button is never let go, so the player keeps asking for full gas through the rest of the
    // test and the later values show that the car ignores it.
    gas.PointerDown();
    world.RunFor(1, kStep);
    EXPECT_EQ(car.gasInput, 1) << "the player drives the active player vehicle";

    car.externalController = true;
    // A value that neither the held button (1) nor a released pedal (0) would produce.
    car.gasInput = 0.25f;
    world.RunFor(0.5f, kStep);
    EXPECT_EQ(car.gasInput, 0.25f) << "an externally driven car keeps what it was given";
    car.externalController = false;
    car.canControl = false;
    world.RunFor(0.5f, kStep);
    EXPECT_EQ(car.gasInput, 0) << "a car that cannot be controlled gets no gas";
}

TEST(VehicleControllerBase, TheRegistryListsTheEnabledVehiclesInOrder) {
    engine::testing::TestWorld world;
    FlatGround();
    CarSetup a, b, c;
    a.name = "A";
    b.name = "B";
    // The cars stand five metres apart, so that none starts inside another.
    b.position = {5, 0.6f, 0};
    c.name = "C";
    c.position = {10, 0.6f, 0};
    auto& carA = MakeCar(a);
    auto& carB = MakeCar(b);
    auto& carC = MakeCar(c);
    world.Step(kStep);
    EXPECT_EQ(VehicleControllerBase::ActiveVehicles(),
              (std::vector<VehicleControllerBase*>{&carA, &carB, &carC}));
    EXPECT_EQ(VehicleSceneManager::Instance()->activePlayerVehicle.get(), &carA) << "the first to come";
    // One car leaves by being disabled and the other by being destroyed; the registry has to drop
    // both.
    carB.SetEnabled(false);
    Destroy(&carA.gameObject());
    world.Step(kStep);
    EXPECT_EQ(VehicleControllerBase::ActiveVehicles(), (std::vector<VehicleControllerBase*>{&carC}));
    // The place of the destroyed car stays empty: it is not passed on to the car that remains.
    EXPECT_FALSE(VehicleSceneManager::Instance()->activePlayerVehicle);
}

TEST(VehicleControllerBase, ADisabledControllerLeavesTheCarOnItsWheelsWithoutDrive) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    Hold(world, car, kFullGas, 2);
    car.SetEnabled(false);
    // A second to settle after the drive is cut, so that the noted speed is one of plain rolling.
    world.RunFor(1, kStep);
    float speed = car.rigid()->velocity().magnitude();
    world.RunFor(3, kStep);
    EXPECT_NEAR(car.transform().position().y, 0.44f, 0.05f);
    EXPECT_LE(car.rigid()->velocity().magnitude(), speed) << "it only rolls on";
}
