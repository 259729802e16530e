/*
 * Checks the device's UTC time and local offset, first scripted and then taken from the system. A
 * scripted moment advances with the world's frames, the offset setting is in minutes, and both are
 * dropped when a new TestWorld starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/testing/TestWorld.h"

using namespace std::chrono;
using engine::DeviceClock;

TEST(DeviceClock, AScriptedMomentMovesOnWithTheFrameClock) {
    engine::testing::TestWorld world;
    const DeviceClock::UtcTime start = sys_days{2024y / May / 1} + 23h + 59min + 59s;
    DeviceClock::SetUtcNow(start);
    EXPECT_EQ(DeviceClock::UtcNow(), start);
    // Eight frames of 0.25 s, a length a float holds exactly, carry the clock over midnight to
    // 00:00:01 on 2 May.
    world.RunFor(2.0f, 0.25f);
    EXPECT_EQ(DeviceClock::UtcNow(), start + 2s);
}

TEST(DeviceClock, TheOffsetSettingGivesTheLocalClockReading) {
    engine::testing::TestWorld world;
    const DeviceClock::UtcTime moment = sys_days{2024y / May / 1} + 22h + 30min;
    engine::Settings::Set("utcOffsetMinutes", "180");
    EXPECT_EQ(DeviceClock::UtcOffset(moment), 3h);
    EXPECT_EQ(DeviceClock::ToLocal(moment), local_days{2024y / May / 2} + 1h + 30min);
    // Minus five and a half hours takes 22:30 back to 17:00 on the same day, whereas +180 crossed
    // into the next.
    engine::Settings::Set("utcOffsetMinutes", "-330");
    EXPECT_EQ(DeviceClock::ToLocal(moment), local_days{2024y / May / 1} + 17h);
}

TEST(DeviceClock, WithoutTheSettingTheSystemZoneIsUsedAndAFreshWorldForgetsTheScript) {
    {
        // This world is gone before the next one starts, so a script that outlived it would show
        // up as the year 2000.
        engine::testing::TestWorld world;
        DeviceClock::SetUtcNow(sys_days{2000y / January / 1});
    }
    engine::testing::TestWorld world;
    auto now = system_clock::now();
    EXPECT_LT(abs(DeviceClock::UtcNow() - time_point_cast<microseconds>(now)), 60s);
    // Whatever the machine's zone is, it is less than a day away from UTC.
    EXPECT_LE(abs(DeviceClock::UtcOffset(DeviceClock::UtcNow())), 14h);
}
