/*
 * Checks the global quality level: its start value, its clamping to 0 to 6 and its reset with each
 * new test world.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"

using engine::QualitySettings;

TEST(QualitySettings, HasSevenLevelsAndStartsAtTheRichest) {
    engine::testing::TestWorld world;
    EXPECT_EQ(QualitySettings::names().size(), 7u);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
    EXPECT_EQ(QualitySettings::changeCount(), 0);
}

TEST(QualitySettings, ClampsLevelsOutsideTheTableAndCountsSwitches) {
    engine::testing::TestWorld world;
    QualitySettings::SetQualityLevel(4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(40);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
    // The level went 6, 4, 0, 6. Clamped requests count as well, since each one here changed the
    // level.
    EXPECT_EQ(QualitySettings::changeCount(), 3);
}

TEST(QualitySettings, AFreshWorldStartsFromTheRichestLevelAgain) {
    {
        engine::testing::TestWorld world;
        QualitySettings::SetQualityLevel(1);
    }
    // The first world must be gone before this one is made, hence the inner block. The level is
    // static state that would otherwise carry over from 1.
    engine::testing::TestWorld world;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
}
