/*
 * Writes more analytics records than memory keeps, then checks that memory drops the oldest while
 * the file holds one line for each.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"

using engine::services::AnalyticsLog;

TEST(AnalyticsLog, MemoryKeepsTheLatestRecordsAndTheFileKeepsThemAll) {
    engine::testing::TestWorld world;
    const size_t written = AnalyticsLog::kKeptRecords + 5;
    for (size_t i = 0; i < written; ++i)
        AnalyticsLog::Write({{"service", "engine"}, {"event", "tick"}, {"n", i}});
    auto records = AnalyticsLog::Records();
    ASSERT_EQ(records.size(), AnalyticsLog::kKeptRecords);
    // Five records over the limit push out n = 0 to 4, so the oldest one kept has n = 5.
    EXPECT_EQ(records.front()["n"], 5);
    EXPECT_EQ(records.back()["n"], written - 1);
    EXPECT_EQ(AnalyticsLog::Events("engine", "tick").size(), AnalyticsLog::kKeptRecords);

    std::ifstream file(engine::Application::persistentDataPath() / AnalyticsLog::kFileName);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, written);
}
