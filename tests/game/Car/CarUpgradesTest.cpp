/*
 * Checks how upgrade stages change a car's torque, top speed, shift delay and brakes.
 * CarUpgradeManager holds the rows, CarCustomizationApplier reads them and writes the results into
 * the VehicleController, and the tests compare the controller's fields. Results are worked out
 * from the stored factory values, so applying a stage twice does not add it twice. Tests therefore
 * set the factory values first, then replace the rows with simple numbers, then apply. The last
 * test drives a car to see that the torque really shortens its acceleration.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Car/CarCustomizationApplier.h"
#include "Car/CarDatabase.h"
#include "Car/CarUpgradeManager.h"
#include "Car/VehicleController.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Engine.h"
#include "engine/kits/EngineSoundSynth.h"
#include "engine/kits/TurboSound.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"

namespace {
using Table = CarUpgradeManager;

// A world with one car and shortcuts to its parts. Members are initialized in the order of
// declaration, so the world exists before the table is looked up and the car is made.
struct UpgradeWorld {
    engine::testing::TestWorld world;
    // A reference to the shared table, not a copy: rows that a test assigns here are the ones the
    // applier reads at its next call.
    Table& table = *Table::Instance();
    engine::GameObject* car = nullptr;
    VehicleController* controller = nullptr;
    CarCustomizationApplier* applier = nullptr;

    explicit UpgradeWorld(const std::string& id = "S5") {
        car = &CarDatabase::Instance()->Instantiate(id);
        controller = car->GetComponent<VehicleController>();
        applier = car->GetComponent<CarCustomizationApplier>();
    }
    // Factory values other than the template's, as though the car had been authored with them.
    void Factory(float torque, float speed, float brakes = 2000, float delay = 0.4f) {
        controller->engineTorque = torque;
        controller->maxSpeed = speed;
        controller->brakeTorque = brakes;
        controller->gearShiftingDelay = delay;
        // The flag is cleared before the call so that the controller takes the values just written
        // as its factory values. Without this, later upgrades would start from the template's
        // numbers.
        controller->adjustedDefaultVariablesForUpgrades = false;
        controller->AdjustDefaultVariablesForUpgrades();
    }
};
}  // namespace

TEST(CarUpgradeManager, RowsAreFoundByStageAndPricedFromTheRemoteTable) {
    engine::testing::TestWorld world;
    world.scene().CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
    const Table& table = *Table::Instance();
    // Asserted, because the getters and loops below rely on these rows being there.
    ASSERT_EQ(table.engineUpgrades.size(), 6u);
    ASSERT_EQ(table.gearboxUpgrades.size(), 3u);
    ASSERT_EQ(table.brakeUpgrades.size(), 4u);
    for (size_t i = 0; i < table.engineUpgrades.size(); ++i)
        EXPECT_EQ(table.engineUpgrades[i].stage, int(i) + 1);
    // The price keys do not follow one pattern: engine, gearbox and brake keys end in the stage
    // number, while turbo and exhaust have a single row and a key without one.
    const auto& prices = RemoteData::Instance().CustomizationPrices();
    EXPECT_EQ(table.GetEngineUpgrade(3)->cost(), prices["EngineStage3"]);
    EXPECT_EQ(table.GetGearboxUpgrade(2)->cost(), prices["Gearbox2"]);
    EXPECT_EQ(table.GetBrakeUpgrade(4)->cost(), prices["Brakes4"]);
    EXPECT_EQ(table.GetTurboUpgrade(1)->cost(), prices["UpgradeTurbo"]);
    EXPECT_EQ(table.GetExhaustUpgrade(1)->cost(), prices["UpgradeExhaust"]);
    // A stage without a row is none, for the caller to decide; never a crash.
    EXPECT_EQ(table.GetEngineUpgrade(7), nullptr);
    EXPECT_EQ(table.GetGearboxUpgrade(0), nullptr);
    EXPECT_EQ(table.GetTurboUpgrade(2), nullptr);
    // Stage 9 has no entry in the price table, so asking for its cost throws instead of handing
    // out a price of zero.
    Table::EngineUpgrade unpriced{9, 1, 1};
    EXPECT_THROW(unpriced.cost(), std::exception);
}

TEST(CarUpgrades, TheFactoryEngineStageFollowsTheFactoryTorque) {
    struct Case {
        float torque;
        int stage;
    };
    // Each threshold belongs to the stage it opens: 199.9 is still 0 and 200 is 1, 799 is still 3
    // and 800 is 4. Above 800 the stage stays at 4.
    for (Case c : {Case{0, 0}, Case{199.9f, 0}, Case{200, 1}, Case{399, 1}, Case{400, 2}, Case{500, 3},
                   Case{799, 3}, Case{800, 4}, Case{1600, 4}})
        EXPECT_EQ(CarCustomizationApplier::GenerateDefaultEngineState(c.torque), c.stage) << c.torque;
}

TEST(CarUpgrades, EngineStagesPastTheFactoryOneCompoundFromTheFactoryValues) {
    UpgradeWorld w;  // 500 Nm: factory stage 3
    w.Factory(500, 250);
    // A row is stage, torque percentage, speed percentage. The percentages differ from row to row,
    // so a result shows which rows were counted.
    w.table.engineUpgrades = {{1, 5, 2}, {2, 7, 3}, {3, 9, 3}, {4, 10, 4}, {5, 12, 5}, {6, 15, 6}};
    // The arguments are the engine, turbo and exhaust stages; zero stands for none.
    w.applier->ApplyEngineUpgrade(3, 0, 0);
    EXPECT_EQ(w.controller->engineTorque, 500) << "the factory stage adds nothing";
    EXPECT_EQ(w.controller->maxSpeed, 250);
    w.applier->ApplyEngineUpgrade(2, 0, 0);
    EXPECT_EQ(w.controller->engineTorque, 500) << "nor does a stage below it";

    // Stage 5: the rows at positions 3 and 4, each on the values the one before left.
    w.applier->ApplyEngineUpgrade(5, 0, 0);
    EXPECT_EQ(w.controller->engineTorque, 500 + 50 + 66);  // 50, then ⌈550 × 12 / 100⌉ = 66
    EXPECT_EQ(w.controller->maxSpeed, 250 + 10 + 13);      // 10, then ⌈260 × 5 / 100⌉ = 13
    // Had the call started from the current 616 instead of the factory's 500, the torque would
    // climb with every repeat.
    w.applier->ApplyEngineUpgrade(5, 0, 0);
    EXPECT_EQ(w.controller->engineTorque, 616) << "the same stages again give the same car";
    EXPECT_EQ(w.controller->GetDefaultEngineTorque(), 500);
    // Adds the one row left, at position 5: 616 × 15 / 100 = 92.4, rounded up to 93. The stage
    // number is not used as an index past the end.
    w.applier->ApplyEngineUpgrade(99, 0, 0);
    EXPECT_EQ(w.controller->engineTorque, 500 + 50 + 66 + 93) << "stages past the list add nothing more";
}

TEST(CarUpgrades, GainsAreValueTimesPercentOverAHundredInFloatsThenRoundedUp) {
    UpgradeWorld w;
    w.table.engineUpgrades = {{1, 5, 25}};
    // 122 × 10 / 100 = 12.2 becomes 13; 120 × 25 / 100 = 30 exactly stays 30, where a division
    // first (120 / 100 × 25 in floats) would give 30.000002 and so 31.
    w.table.engineUpgrades[0].extraTorquePercentage = 10;
    // 122 lies below 200, so the factory stage is 0 and the row for stage 1 counts in full.
    w.Factory(122, 120);
    w.applier->ApplyEngineUpgrade(1, 0, 0);
    EXPECT_EQ(w.controller->engineTorque, 135);
    EXPECT_EQ(w.controller->maxSpeed, 150);
    // Pins the float behaviour itself: if this failed, the speed check above could no longer tell
    // the two orders of calculation apart.
    EXPECT_EQ(std::ceil(120.0f / 100.0f * 25.0f), 31) << "the order matters";
}

TEST(CarUpgrades, TurboAndExhaustAddTorqueWithinTheCapsAndSwitchTheirParts) {
    UpgradeWorld w("Chiron");
    w.Factory(1590, 560);  // factory stage 4: stage 5 adds the row at position 4
    // Rows are picked by position, so four rows of zeros fill the places before the one that
    // matters. It alone would give 1590 + 159 = 1749 Nm and 560 + 56 = 616, both beyond the caps.
    w.table.engineUpgrades = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 10, 10}};
    w.applier->ApplyEngineUpgrade(5, 1, 1);
    EXPECT_EQ(w.controller->engineTorque, 1600) << "capped";
    EXPECT_EQ(w.controller->maxSpeed, 570) << "capped";
    EXPECT_TRUE(w.controller->useExhaustFlame);
    engine::kits::TurboSound* turbo = w.applier->TurboSound();
    ASSERT_NE(turbo, nullptr);
    // The turbo sound hangs below the engine sound, so it moves with it and is hidden with it.
    EXPECT_TRUE(turbo->transform().IsChildOf(w.applier->EngineSound()->transform()));
    EXPECT_TRUE(turbo->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(turbo->masterVolume, 0.4f);

    // New factory values well under the caps, so that the additions can be seen. The turbo and
    // exhaust rows add a fixed torque, not a percentage.
    w.Factory(300, 200);
    w.applier->ApplyEngineUpgrade(0, 1, 0);
    EXPECT_EQ(w.controller->engineTorque, 300 + w.table.turboUpgrades[0].extraTorque);
    EXPECT_FALSE(w.controller->useExhaustFlame);
    w.applier->ApplyEngineUpgrade(0, 0, 1);
    EXPECT_EQ(w.controller->engineTorque, 300 + w.table.exhaustUpgrades[0].extraTorque);
    EXPECT_FALSE(turbo->gameObject().activeSelf()) << "no turbo stage, no turbo sound";
    // Without a turbo stage the object is switched off but kept, and the same one is still handed
    // out.
    EXPECT_EQ(w.applier->TurboSound(), turbo) << "made once";
}

TEST(CarUpgrades, GearboxStagesShortenTheShiftsAndBrakeStagesAddBrakeTorque) {
    UpgradeWorld w;
    w.Factory(300, 200, 13500, 0.5f);
    w.table.gearboxUpgrades = {{1, 10}, {2, 20}, {3, 100}};
    // Shift reductions multiply: 0.5 × 0.9 × 0.8 = 0.36 s, not 0.5 less 30 percent, which would be
    // 0.35. The other two arguments go straight into the controller.
    w.applier->ApplyGearBoxUpgrade(2, 3.9f, 0.7f);
    EXPECT_FLOAT_EQ(w.controller->gearShiftingDelay, 0.5f * 0.9f * 0.8f);
    EXPECT_FLOAT_EQ(w.controller->finalRatio, 3.9f);
    EXPECT_FLOAT_EQ(w.controller->gearShiftingThreshold, 0.7f);
    w.applier->ApplyGearBoxUpgrade(3, 3.9f, 0.7f);
    EXPECT_FLOAT_EQ(w.controller->gearShiftingDelay, 0.05f)
        << "a whole row's worth is raised to the least delay";
    // Stage 0 brings the factory delay back, even right after the shortest one.
    w.applier->ApplyGearBoxUpgrade(0, 3.1f, 0.8f);
    EXPECT_FLOAT_EQ(w.controller->gearShiftingDelay, 0.5f);

    w.table.brakeUpgrades = {{1, 300}, {2, 400}};
    w.applier->ApplyBrakesUpgrade(1);
    EXPECT_EQ(w.controller->brakeTorque, 13800);
    // Brake rows add fixed amounts: 13500 + 300 + 400 = 14200, held at 14000. A stage past the
    // list takes the rows there are, and a negative one takes none.
    w.applier->ApplyBrakesUpgrade(5);
    EXPECT_EQ(w.controller->brakeTorque, 14000) << "capped";
    w.applier->ApplyBrakesUpgrade(-1);
    EXPECT_EQ(w.controller->brakeTorque, 13500);
}

TEST(CarUpgrades, AnUpgradedEngineTakesTheCarToAHundredSooner) {
    // Runs one car in a world of its own and returns the clock time at which it reaches 100, or -1
    // if that takes more than 30 seconds. The half second of settling is included in both runs,
    // and comparing them needs the clock to start over with each world.
    auto timeTo100 = [](int stage) {
        UpgradeWorld w("Mercedes190E_evo2");  // rear-wheel drive: the torque reaches the road
        auto& ground = w.world.scene().CreateObject("Road");
        ground.transform().SetPosition({0, -1, 0});
        // The box is 2 m high with its centre at y = -1, so the road surface is at y = 0, just
        // below the car. Its length keeps the car on it during the run.
        ground.AddComponent<engine::BoxCollider>().SetSize({2000, 2, 2000});
        w.car->transform().SetPosition({0, 0.05f, 0});
        w.applier->ApplyEngineUpgrade(stage, stage > 0 ? 1 : 0, 0);
        VehicleController& car = *w.controller;
        car.assists.TCS = true;
        w.world.RunFor(0.5f, 0.02f);
        return w.world.RunUntil(
                   [&] {
                       // The condition also drives: the input is given again whenever the
                       // condition is asked, before the speed is looked at.
                       car.ApplyPlayerInputs({1, 0, 0});
                       return car.speed >= 100;
                   },
                   30, 0.02f)
                   ? engine::Time::time()
                   : -1.0f;
    };
    float factory = timeTo100(0);
    float tuned = timeTo100(6);
    // Catches the -1 of a run that timed out; otherwise a tuned car that never got to 100 would
    // pass as the faster one.
    ASSERT_GT(factory, 0);
    ASSERT_GT(tuned, 0);
    EXPECT_LT(tuned, factory * 0.9f);
}
