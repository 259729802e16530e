/*
 * Checks small helpers one at a time: rounding the device's up time, mapping a number between
 * ranges, flat storage of a grid, looking up resources by key, and pooled waits for routines. The
 * first two run from tables of cases. The wait pool is reached through static calls and may
 * already hold waits, so its test counts from the size it finds rather than from zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Utilities/BetterWaitForSeconds.h"
#include "Utilities/ReMapper.h"
#include "Utilities/ResourcesObject.h"
#include "Utilities/SerializableTwoDimensionArray.h"
#include "Utilities/SystemBootTime.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"

struct UpTimeCase {
    long long ms;
    int expected;
};
class UpTime : public ::testing::TestWithParam<UpTimeCase> {};
TEST_P(UpTime, RoundsHalvesToEven) {
    engine::testing::TestWorld world;
    engine::DeviceInfo::SetElapsedRealtimeMs(GetParam().ms);
    EXPECT_EQ(SystemBootTime::GetSystemUpTime(), GetParam().expected);
}
// Half seconds go to the even neighbour: 2.5 gives 2 and 4.5 gives 4, where rounding up would give
// 3 and 5. 1.5 gives 2, which rules out plain truncation.
INSTANTIATE_TEST_SUITE_P(, UpTime,
                         ::testing::Values(UpTimeCase{2500, 2}, UpTimeCase{4500, 4}, UpTimeCase{1500, 2},
                                           UpTimeCase{1499, 1}, UpTimeCase{0, 0}));

struct ReMapCase {
    float value, a, b, c, d;
    bool clamped;
    float expected;
};
class ReMap : public ::testing::TestWithParam<ReMapCase> {};
TEST_P(ReMap, MapsLinearly) {
    auto p = GetParam();
    EXPECT_FLOAT_EQ(ReMapper::ReMap(p.value, p.a, p.b, p.c, p.d, p.clamped), p.expected);
}
// 5 in 0 to 10 is halfway, so 0.5. Clamping lifts -2 to 0; without it 15 runs on to 1.5. The last
// row names its bounds in falling order and expects 0.2, as for 0 to 10, not the 0.8 that counting
// down from 10 would give.
INSTANTIATE_TEST_SUITE_P(, ReMap,
                         ::testing::Values(ReMapCase{5, 0, 10, 0, 1, true, 0.5f},
                                           ReMapCase{-2, 0, 10, 0, 1, true, 0},
                                           ReMapCase{15, 0, 10, 0, 1, false, 1.5f},
                                           ReMapCase{2, 10, 0, 0, 1, false, 0.2f}));

TEST(ReMapper, ANotANumberBoundLogsAndGivesMinusOne) {
    engine::LogCapture log;
    EXPECT_EQ(ReMapper::ReMap(1, NAN, 1, 0, 1, false), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error!"));
}

TEST(SerializableTwoDimensionArray, StoresColumnsOneAfterTheOther) {
    SerializableTwoDimensionArray<int> a(2, 3);
    a(1, 2) = 7;
    // The array has 2 * 3 = 6 cells and (1, 2) is the last, hence index 5.
    EXPECT_EQ(a.values[5], 7);
    EXPECT_EQ(a.GetLength(0), 2);
    EXPECT_EQ(a.GetLength(1), 3);
    try {
        a.GetLength(2);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Limit error!");
    }
}

TEST(ResourcesObject, PathsNamesAndKeyMismatches) {
    auto dir = std::filesystem::temp_directory_path() / ("curbside-rodb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Files::WriteAllAtomic(dir / "RuntimeObjectDB.json", R"({"items": [
        {"resourcesURL": "Cars/A", "key": "a"}, {"resourcesURL": "Cars\\Mixed/Sub\\Name", "key": "b"},
        {"resourcesURL": "Plain", "key": "c"}, {"resourcesURL": "Cars/D", "key": "d"}]})");
    {
        engine::testing::TestWorld world({.resources = dir});
        engine::LogCapture log;
        ResourcesObject<int> none;
        EXPECT_EQ(none.ResourcesURL(), "");
        EXPECT_EQ(none.ResourcesName(), "");
        EXPECT_EQ(none.GetValue(), nullptr);

        ResourcesObject<int> mixed{1, "b"};
        // The name is what follows the last separator, and both kinds of slash count:
        // Cars\Mixed/Sub\Name gives Name.
        EXPECT_EQ(mixed.ResourcesName(), "Name");
        ResourcesObject<int> plain{2, "c"};
        EXPECT_EQ(plain.ResourcesName(), "Plain");

        ResourcesObject<int> wrong{3, "zz"};
        // An unknown key gives the text -1, whereas an object without a key gives an empty text.
        EXPECT_EQ(wrong.ResourcesURL(), "-1");
        EXPECT_TRUE(log.Contains("Resources Item Key Error: 3 : zz"));
    }
    std::filesystem::remove_all(dir);
}

namespace {
struct Host : engine::Component {};
}  // namespace

TEST(BetterWaitForSeconds, PooledWaitsGrowThePoolAndReturnOnceEach) {
    engine::testing::TestWorld world;
    auto& host = world.scene().CreateObject("Host").AddComponent<Host>();
    size_t before = BetterWaitForSeconds::WaitForSecondsPoolSize();
    int finished = 0;
    // The counter is a parameter, not a capture, because a suspended routine keeps its parameters
    // but not the lambda object that holds captures.
    auto body = [](int& n) -> engine::Routine {
        co_await BetterWaitForSeconds::WaitForSeconds(1.0f);
        ++n;
    };
    // One wait more than the pool holds: with 2 pooled, 3 waits empty it and one is created, so 3
    // come back.
    for (int i = 0; i < static_cast<int>(before) + 1; ++i) host.StartRoutine(body(finished));
    EXPECT_EQ(BetterWaitForSeconds::WaitForSecondsPoolSize(), 0u);
    world.RunFor(1.2f);
    EXPECT_EQ(finished, static_cast<int>(before) + 1);
    EXPECT_EQ(BetterWaitForSeconds::WaitForSecondsPoolSize(), before + 1);
}

TEST(BetterWaitForSeconds, AGameTimeWaitHoldsAtTimeScaleZeroARealTimeWaitEnds) {
    engine::testing::TestWorld world;
    auto& host = world.scene().CreateObject("Host").AddComponent<Host>();
    bool game = false, real = false;
    auto g = [](bool& d) -> engine::Routine {
        co_await BetterWaitForSeconds::WaitForSeconds(1.0f);
        d = true;
    };
    auto r = [](bool& d) -> engine::Routine {
        co_await BetterWaitForSeconds::WaitForSecondsRealtime(1.0f);
        d = true;
    };
    // Set before the routines start, so the game-time wait never gets any time to count.
    engine::Time::SetTimeScale(0);
    host.StartRoutine(g(game));
    host.StartRoutine(r(real));
    world.RunFor(1.5f);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
}
