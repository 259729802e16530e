/*
 * Checks the mapping between regions, their short tokens and their names in both directions. Going
 * to a token, unknown input falls back to "eu"; coming from a token, it gives Region::None.
 */
#include <gtest/gtest.h>

#include "Core/ServerRegion.h"

namespace {
using Region = ServerRegion::Region;

struct TokenCase {
    int value;
    const char* token;
};
class RegionTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(RegionTokens, NameTheSixRegionsAndEuropeForAnyOtherValue) {
    EXPECT_EQ(ServerRegion::GetRegionToken(static_cast<Region>(GetParam().value)), GetParam().token);
}

// The values 0 to 5 have tokens of their own. The rest, among them -1 and 6 just outside that
// range, must give "eu".
INSTANTIATE_TEST_SUITE_P(, RegionTokens,
                         ::testing::Values(TokenCase{0, "eu"}, TokenCase{1, "asia"}, TokenCase{2, "us"},
                                           TokenCase{3, "in"}, TokenCase{4, "ru"}, TokenCase{5, "jp"},
                                           TokenCase{100, "eu"}, TokenCase{150, "eu"}, TokenCase{6, "eu"},
                                           TokenCase{-1, "eu"}));

TEST(ServerRegion, TokensReadBackExactlyAndAnythingElseIsNoRegion) {
    for (int value = 0; value <= 5; ++value) {
        const auto region = static_cast<Region>(value);
        EXPECT_EQ(ServerRegion::GetRegionByToken(ServerRegion::GetRegionToken(region)), region);
    }
    // Matching is exact: case, a leading space or a longer word makes it fail.
    for (const char* text : {"EU", "Asia", "", " eu", "europe"})
        EXPECT_EQ(ServerRegion::GetRegionByToken(text), Region::None) << text;
}

TEST(ServerRegion, ARegionNameGivesItsTokenAndAnUnreadableOneEurope) {
    EXPECT_EQ(ServerRegion::GetRegionToken(std::string("Japan")), "jp");
    // Unlike tokens, names are read without regard to case.
    EXPECT_EQ(ServerRegion::GetRegionToken(std::string("russia")), "ru");
    EXPECT_EQ(ServerRegion::GetRegionToken(std::string("Atlantis")), "eu");
    EXPECT_EQ(ServerRegion::GetRegionToken(std::string("None")), "eu");
}

}  // namespace
