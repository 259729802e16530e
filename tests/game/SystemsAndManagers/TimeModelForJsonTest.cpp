/*
 * Checks how a server time gets from an HTTP reply to the device's local time. The path has three
 * steps: the reply becomes a record, the record's time text becomes a value with a zone kind, and
 * that value is shifted by the utcOffsetMinutes setting unless it is already local. The steps are
 * tested apart, so a failure points at one of them. Taking the device zone from a setting lets the
 * expected values be fixed numbers.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "SystemsAndManagers/TimeModelForJson.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"

using namespace std::chrono;
using Kind = TimeModelForJson::Kind;

namespace {
// The result carries no zone; whether it means UTC or local time is told only by the Kind beside
// it.
DateTime At(year_month_day date, hours h, minutes m = minutes{0}, seconds s = seconds{0}) {
    return DateTime{local_days{date} + h + m + s};
}
}  // namespace

TEST(TimeModelForJson, ReadsTheServerTimeKeepingItsZone) {
    engine::testing::TestWorld world;
    engine::Settings::Set("utcOffsetMinutes", "180");  // the device is three hours east of UTC
    struct Case {
        std::string text;
        DateTime value;
        Kind kind;
    };
    // With 180 minutes set, 22:30 at -0200 is 00:30 UTC on 2 May and so 03:30 on the device. Text
    // marked Z, or without a zone, keeps its digits and leaves the shift to ToLocalTime.
    for (const auto& c : std::vector<Case>{
             {"2024-05-01T22:30:00Z", At(2024y / May / 1, 22h, 30min), Kind::Utc},
             {"2024-05-01T22:30:00.250Z", At(2024y / May / 1, 22h, 30min) + 250ms, Kind::Utc},
             // An explicit offset is converted to the device's local time at once.
             {"2024-05-01T22:30:00+00:00", At(2024y / May / 2, 1h, 30min), Kind::Local},
             {"2024-05-01T22:30:00-0200", At(2024y / May / 2, 3h, 30min), Kind::Local},
             {"2024-05-02T01:30:00+03:00", At(2024y / May / 2, 1h, 30min), Kind::Local},
             {"2024-05-01 22:30:05", At(2024y / May / 1, 22h, 30min, 5s), Kind::Unspecified},
             {"2024-05-01", At(2024y / May / 1, 0h), Kind::Unspecified},
             {" 05/01/2024 22:30:00 ", At(2024y / May / 1, 22h, 30min), Kind::Unspecified},
         }) {
        auto read = TimeModelForJson::ReadDateTime(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->value, c.value) << c.text;
        EXPECT_EQ(read->kind, c.kind) << c.text;
    }
}

TEST(TimeModelForJson, TextsThatAreNoDateAreNotRead) {
    engine::testing::TestWorld world;
    // Parts out of range, such as month 13, 30 February or hour 24, are refused and not rolled
    // over into the next month or day.
    for (const std::string text :
         {"", "now", "2024-13-01T00:00:00Z", "2024-02-30", "2024-05-01T24:00:00Z", "2024-05-01T12:34:56Q",
          "2024-05-01T12:34:56+25:00", "1714566896", "2024/05/01"})
        EXPECT_FALSE(TimeModelForJson::ReadDateTime(text)) << text;
}

TEST(TimeModelForJson, UtcAndUnspecifiedTimesMoveToTheDeviceZoneLocalOnesStay) {
    engine::testing::TestWorld world;
    engine::Settings::Set("utcOffsetMinutes", "-300");
    TimeModelForJson::ServerTime utc{At(2024y / May / 1, 2h), Kind::Utc};
    TimeModelForJson::ServerTime unspecified{At(2024y / May / 1, 2h), Kind::Unspecified};
    TimeModelForJson::ServerTime local{At(2024y / May / 1, 2h), Kind::Local};
    // 02:00 less 300 minutes is 21:00 on the day before; a time of unspecified kind is taken as
    // UTC.
    EXPECT_EQ(TimeModelForJson::ToLocalTime(utc), At(2024y / April / 30, 21h));
    EXPECT_EQ(TimeModelForJson::ToLocalTime(unspecified), At(2024y / April / 30, 21h));
    EXPECT_EQ(TimeModelForJson::ToLocalTime(local), At(2024y / May / 1, 2h));
}

TEST(TimeModelForJson, AReplyCountsOnlyWhenItCameWholeAndReadsAsTheRecord) {
    engine::testing::TestWorld world;
    engine::http::HttpResult ok{true, 200, R"({"id":"a1","currentDateTime":"2024-05-01T12:34:56Z"})", {}, {}};
    auto reply = TimeModelForJson::FromReply(ok);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->id, "a1");
    EXPECT_EQ(reply->currentDateTime, "2024-05-01T12:34:56Z");

    // The good body stays in place, so a readable record does not save a failed request.
    auto failed = ok;
    failed.succeeded = false;
    failed.errorKind = engine::http::HttpErrorKind::Http;
    failed.status = 500;
    EXPECT_FALSE(TimeModelForJson::FromReply(failed));
    auto timedOut = ok;
    timedOut.succeeded = false;
    timedOut.errorKind = engine::http::HttpErrorKind::TimeOut;
    timedOut.errorText = "Timeout was reached";
    EXPECT_FALSE(TimeModelForJson::FromReply(timedOut));
    // The last body is valid JSON with the right field but the wrong type, which refuses the whole
    // record.
    for (const std::string body :
         {"", "<html>busy</html>", "[1,2]", "{\"id\":", "{\"currentDateTime\":{}}"}) {
        auto bad = ok;
        bad.body = body;
        EXPECT_FALSE(TimeModelForJson::FromReply(bad)) << body;
    }
    // A record without the time still counts; reading the time is the caller's step.
    auto bare = ok;
    bare.body = R"({"id":7})";
    auto read = TimeModelForJson::FromReply(bare);
    ASSERT_TRUE(read);
    // A numeric id is accepted and kept as text.
    EXPECT_EQ(read->id, "7");
    EXPECT_FALSE(read->currentDateTime);
}
