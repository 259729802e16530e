/*
 * Fetches the date and time page and checks the form of its JSON and that the time in it is the
 * present one in UTC.
 */
#include <chrono>
#include <ctime>
#include <regex>

#include "server/TestServer.h"

using web::testing::DateTimePage;
using web::testing::TestServer;

TEST(DateTimePage, GivesTheCurrentUtcTimeWithAnId) {
    TestServer server;
    auto client = server.Client();
    const auto reply = client.Get(DateTimePage);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);

    const auto json = nlohmann::ordered_json::parse(reply->body);
    ASSERT_TRUE(json.is_object());
    ASSERT_TRUE(json["id"].is_string());
    EXPECT_FALSE(json["id"].get<std::string>().empty());
    const std::string text = json["currentDateTime"];
    // The pattern must match the whole text, so fractions of a second or an offset such as +00:00
    // would fail.
    ASSERT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << text;

    std::tm utc{};
    ASSERT_TRUE(strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc));
    // timegm reads the fields as UTC, where mktime would apply the machine's own time zone. A
    // server one hour off would show a drift of 60 minutes.
    const auto served = std::chrono::system_clock::from_time_t(timegm(&utc));
    const auto drift = std::chrono::abs(std::chrono::system_clock::now() - served);
    EXPECT_LT(drift, std::chrono::minutes(1)) << "a UTC time, not a local one";
}
