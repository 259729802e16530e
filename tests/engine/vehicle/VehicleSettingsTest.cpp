/*
 * Checks the shared vehicle settings and the handling preset a controller takes from their list.
 * Settings belong to the life of a test world, so changes made in one must be gone in the next. An
 * index outside the list is handled differently by the two: the settings keep it and name no
 * preset, while the controller refuses it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "engine/vehicle/VehicleControllerBase.h"
#include "engine/vehicle/VehicleSettings.h"

using engine::VehicleSettings;

TEST(VehicleSettings, AFreshWorldHasTheDefaultSettings) {
    {
        // The inner block ends this world before the next one is made, which is what brings the
        // defaults back.
        engine::testing::TestWorld world;
        auto& s = VehicleSettings::Instance();
        s.units = VehicleSettings::Units::MPH;
        s.behaviorSelectedIndex = 2;
        s.useSkidmarks = false;
        s.mobileController = VehicleSettings::MobileController::Gyro;
    }
    engine::testing::TestWorld world;
    const auto& s = VehicleSettings::Instance();
    EXPECT_EQ(s.units, VehicleSettings::Units::KMH);
    EXPECT_EQ(s.behaviorSelectedIndex, 0);
    EXPECT_EQ(s.SelectedBehaviorName(), "Normal");
    EXPECT_TRUE(s.useSkidmarks);
    EXPECT_TRUE(s.useParticleEffects);
    EXPECT_EQ(s.mobileController, VehicleSettings::MobileController::TouchScreen);
}

TEST(VehicleSettings, TheDriftPresetIsTheThirdAndAnIndexOutsideTheListNamesNone) {
    engine::testing::TestWorld world;
    auto& s = VehicleSettings::Instance();
    s.behaviorSelectedIndex = 2;
    EXPECT_EQ(s.SelectedBehaviorName(), "Drift");
    s.behaviorSelectedIndex = 3;
    EXPECT_EQ(s.SelectedBehaviorName(), "");
}

TEST(VehicleControllerBase, TakesOnlyHandlingPresetsOfTheList) {
    engine::testing::TestWorld world;
    auto& controller = world.scene().CreateObject("Car").AddComponent<engine::VehicleControllerBase>();
    EXPECT_EQ(controller.behaviorIndex(), 0);
    EXPECT_EQ(controller.assists, engine::VehicleAssists{});
    controller.SetBehavior(2);
    EXPECT_EQ(controller.behaviorIndex(), 2);
    // The list runs from 0 to 2, so 3 and -1 lie just outside either end; both leave the 2 set
    // before.
    controller.SetBehavior(3);
    controller.SetBehavior(-1);
    EXPECT_EQ(controller.behaviorIndex(), 2);
}
