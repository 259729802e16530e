/*
 * Checks number formatting and parsing through tables of cases, each pairing a value with its
 * exact text. The formatting tests cover shortest round-trip text, a fixed number of decimals and
 * grouped whole numbers, all through the EnUS format. Parsing of decimals is run against three
 * formats that differ in their separators, while whole numbers are parsed without a format. The
 * PrintTo overloads make GoogleTest name a case by its text in failure messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Utilities/Extensions.h"
#include "Utilities/NumberFormat.h"

namespace {

// The value is held as a double, and asFloat narrows it before the call to pick the float
// overload. Shortest text depends on the type: 0.1 narrowed to float must still give "0.1", not
// the longer digits it has as a double.
struct GeneralCase {
    double value;
    bool asFloat;
    const char* text;
};
void PrintTo(const GeneralCase& c, std::ostream* os) {
    *os << c.text;
}
class NumberText : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(NumberText, IsTheShortestRoundTripTextWithExponentsOnlyWhereNeeded) {
    auto c = GetParam();
    const auto& f = NumberFormat::EnUS();
    EXPECT_EQ(c.asFloat ? f.Format(static_cast<float>(c.value)) : f.Format(c.value), c.text);
}
// The cases sit on both sides of the switch to exponents. Small values change between 0.0001 and
// 1E-05; large doubles are plain at 15 digits and change at 1E+15, while floats are plain at
// 16777216 and change at 1E+08. Exponents have a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(
    , NumberText,
    ::testing::Values(GeneralCase{0.1, true, "0.1"}, GeneralCase{0.1, false, "0.1"},
                      GeneralCase{2, false, "2"}, GeneralCase{-1.5, false, "-1.5"},
                      GeneralCase{0.0001, false, "0.0001"}, GeneralCase{1e-5, false, "1E-05"},
                      GeneralCase{1.25e-7, false, "1.25E-07"},
                      GeneralCase{123456789012345, false, "123456789012345"},
                      GeneralCase{1e15, false, "1E+15"}, GeneralCase{16777216, true, "16777216"},
                      GeneralCase{1e8, true, "1E+08"}, GeneralCase{100000, false, "100000"}));

TEST(NumberTexts, NamesTheValuesThatAreNotNumbers) {
    const auto& f = NumberFormat::EnUS();
    EXPECT_EQ(f.Format(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(f.Format(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(f.Format(-std::numeric_limits<double>::infinity()), "-Infinity");
}

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};
void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.text;
}
class FixedText : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedText, RoundsTheExactValueWithHalvesAwayFromZero) {
    auto c = GetParam();
    EXPECT_EQ(NumberFormat::EnUS().FormatFixed(c.value, c.decimals), c.text);
}
// 0.125 is exact in binary, so it is a true half and rounds away from zero to 0.13. 1.005 is
// stored slightly below its decimal text and so gives 1.00. -0.001 rounds to zero and must lose
// its sign.
INSTANTIATE_TEST_SUITE_P(, FixedText,
                         ::testing::Values(FixedCase{1, 2, "1.00"}, FixedCase{2.5, 2, "2.50"},
                                           FixedCase{-3, 2, "-3.00"}, FixedCase{0.125, 2, "0.13"},
                                           FixedCase{-0.125, 2, "-0.13"}, FixedCase{2.5, 0, "3"},
                                           FixedCase{1.005, 2, "1.00"}, FixedCase{999.996, 2, "1000.00"},
                                           FixedCase{-0.001, 2, "0.00"},
                                           FixedCase{static_cast<float>(0.70710678), 5, "0.70711"}));

struct GroupedCase {
    long long value;
    const char* text;
};
void PrintTo(const GroupedCase& c, std::ostream* os) {
    *os << c.text;
}
class GroupedText : public ::testing::TestWithParam<GroupedCase> {};

TEST_P(GroupedText, HasAtLeastTwoDigitsAndCommasBetweenGroupsOfThree) {
    EXPECT_EQ(NumberFormat::EnUS().FormatGrouped(GetParam().value), GetParam().text);
}
// The sign does not count towards the two digits, so -5 becomes "-05".
INSTANTIATE_TEST_SUITE_P(, GroupedText,
                         ::testing::Values(GroupedCase{0, "00"}, GroupedCase{5, "05"}, GroupedCase{-5, "-05"},
                                           GroupedCase{100, "100"}, GroupedCase{1000, "1,000"},
                                           GroupedCase{1234567, "1,234,567"}, GroupedCase{-1234, "-1,234"}));

// The format is held by pointer, so it must outlive the run of the suite. The value is ignored
// when ok is false.
struct ParseCase {
    const char* text;
    const NumberFormat* format;
    bool ok;
    float value;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.text;
}
class DecimalReading : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalReading, FollowsTheFormatsSeparators) {
    auto c = GetParam();
    // A start value that no case expects, so a parse that reports success without writing its
    // result fails.
    float value = -12345;
    ASSERT_EQ(c.format->TryParseSingle(c.text, value), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(value, c.value) << c.text;
    }
}
// The same comma is a decimal mark in CommaCulture but a group separator in the other two, so
// "1,000.5" reads as 1000.5 in PointCulture and is refused in CommaCulture. LineCulture takes the
// slash as its decimal mark, which makes "1/5" 1.5 and not a fraction. 1e40 is beyond the float
// range and still succeeds, as infinity.
INSTANTIATE_TEST_SUITE_P(, DecimalReading,
                         ::testing::Values(ParseCase{"0,75", &Extensions::CommaCulture(), true, 0.75f},
                                           ParseCase{"0.75", &Extensions::PointCulture(), true, 0.75f},
                                           ParseCase{"1/5", &Extensions::LineCulture(), true, 1.5f},
                                           ParseCase{"1,000.5", &Extensions::PointCulture(), true, 1000.5f},
                                           ParseCase{"1,000/25", &Extensions::LineCulture(), true, 1000.25f},
                                           ParseCase{" -2.5e3 ", &Extensions::PointCulture(), true, -2500.0f},
                                           ParseCase{"+.5", &Extensions::PointCulture(), true, 0.5f},
                                           ParseCase{"7.", &Extensions::PointCulture(), true, 7.0f},
                                           ParseCase{"1e40", &Extensions::PointCulture(), true,
                                                     std::numeric_limits<float>::infinity()},
                                           ParseCase{"1,2,3", &Extensions::CommaCulture(), false, 0},
                                           ParseCase{"1,000.5", &Extensions::CommaCulture(), false, 0},
                                           ParseCase{".", &Extensions::PointCulture(), false, 0},
                                           ParseCase{"", &Extensions::PointCulture(), false, 0},
                                           ParseCase{"12abc", &Extensions::PointCulture(), false, 0},
                                           ParseCase{"1e", &Extensions::PointCulture(), false, 0}));

TEST(DecimalTexts, TakesTheWordsForInfinityAndNaN) {
    float value = 0;
    ASSERT_TRUE(NumberFormat::EnUS().TryParseSingle("NaN", value));
    EXPECT_TRUE(std::isnan(value));
    // Lower case is accepted here, although Format writes "-Infinity".
    ASSERT_TRUE(NumberFormat::EnUS().TryParseSingle("-infinity", value));
    EXPECT_EQ(value, -std::numeric_limits<float>::infinity());
}

TEST(WholeNumberTexts, AcceptsSignAndBlanksButNothingElse) {
    int value = 0;
    EXPECT_TRUE(NumberFormat::TryParseInt32(" -42 ", value));
    EXPECT_EQ(value, -42);
    // The lowest 32-bit value must parse, while 2147483648 in the list below is one above the
    // highest and must be refused rather than wrap.
    EXPECT_TRUE(NumberFormat::TryParseInt32("-2147483648", value));
    EXPECT_EQ(value, -2147483648);
    for (const char* bad : {"2147483648", "1,000", "1.0", "12a", "", "-", "0x10"})
        EXPECT_FALSE(NumberFormat::TryParseInt32(bad, value)) << bad;
}

}  // namespace
