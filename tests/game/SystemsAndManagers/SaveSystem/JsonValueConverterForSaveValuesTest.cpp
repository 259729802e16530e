/*
 * Checks the converter that turns save values into JSON and back, and the SaveSystemData entry
 * that keeps one value as text beside a number for its kind. On the way out, WriteJson makes a
 * Json value and ToText gives it the text form used in saves; on the way in, ReadJson takes parsed
 * Json and either converts it or throws. The parameterised suites run tables of inputs through
 * these calls, with limits and rounding cases among them. The SaveSystemData tests also set up a
 * TestWorld, because setting a value marks the player record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemData.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

namespace {

using Json = engine::Json;
using namespace std::chrono;

const JsonValueConverterForSaveValues converter;

// CanConvert comes as a template and as a call with a runtime type, and both are checked. The
// match is by exact type: double and long are refused although float and int values are handled.
TEST(SaveValueConverter, HandlesExactlyItsSevenKinds) {
    EXPECT_EQ(converter.types.size(), 7u);
    EXPECT_TRUE(JsonValueConverterForSaveValues::CanConvert<std::optional<int>>());
    EXPECT_TRUE(JsonValueConverterForSaveValues::CanConvert<DateTime>());
    EXPECT_FALSE(JsonValueConverterForSaveValues::CanConvert<double>());
    EXPECT_TRUE(converter.CanConvert(typeid(std::optional<float>)));
    EXPECT_FALSE(converter.CanConvert(typeid(long)));
}

struct FloatTextCase {
    float value;
    const char* text;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the same namespace as
// the case type. Without it a failure would show the raw bytes of the struct.
void PrintTo(const FloatTextCase& c, std::ostream* os) {
    *os << c.text;
}
class FloatWriting : public ::testing::TestWithParam<FloatTextCase> {};
TEST_P(FloatWriting, IsTheShortestTextWithAnExponentOnlyWhereNeededAndAPointZeroForWholeValues) {
    EXPECT_EQ(converter.ToText(converter.WriteJson(GetParam().value)), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(, FloatWriting,
                         ::testing::Values(FloatTextCase{2.0f, "2.0"}, FloatTextCase{0.1f, "0.1"},
                                           FloatTextCase{-0.333333343f, "-0.33333334"},
                                           FloatTextCase{0.0001f, "0.0001"}, FloatTextCase{1e-5f, "1E-05"},
                                           FloatTextCase{1e10f, "1E+10"}, FloatTextCase{1e6f, "1000000.0"},
                                           FloatTextCase{16777216.0f, "16777216.0"},
                                           FloatTextCase{std::numeric_limits<float>::max(), "3.4028235E+38"},
                                           FloatTextCase{1e-45f, "1E-45"}, FloatTextCase{-0.0f, "-0.0"}));

TEST(SaveValueConverter, WritesTheValuesThatAreNotNumbersAsTextsAndAnEmptyFloatAsNull) {
    // JSON has no literals for NaN and the infinities, so they go as quoted texts, while an empty
    // optional becomes a plain null.
    EXPECT_EQ(converter.ToText(converter.WriteJson(std::numeric_limits<float>::quiet_NaN())), "\"NaN\"");
    EXPECT_EQ(converter.ToText(converter.WriteJson(std::numeric_limits<float>::infinity())), "\"Infinity\"");
    EXPECT_EQ(converter.ToText(converter.WriteJson(-std::numeric_limits<float>::infinity())),
              "\"-Infinity\"");
    EXPECT_EQ(converter.ToText(converter.WriteJson(std::optional<float>())), "null");
}

TEST(SaveValueConverter, WritesWholeTextsInTheSaveFormsCompactOrIndented) {
    const Json record =
        Json::parse(R"({"a":[1,1e-05,"\u00e7"],"b":{},"c":[],"d":{"e":1e10,"f":null,"g":true}})");
    // In a raw string the backslash is an ordinary character, so the letter must be written as an
    // escape again after the parser has decoded it. The integer 1 stays without a point, and 1e10
    // gains the capital E and the plus sign.
    const std::string compact = R"({"a":[1,1E-05,"\u00e7"],"b":{},"c":[],"d":{"e":1E+10,"f":null,"g":true}})";
    EXPECT_EQ(converter.ToText(record), compact);
    // The second argument is the indent width. Empty objects and lists stay on one line as {} and
    // [].
    EXPECT_EQ(converter.ToText(record, 2),
              "{\n  \"a\": [\n    1,\n    1E-05,\n    \"\\u00e7\"\n  ],\n  \"b\": {},\n  \"c\": [],\n"
              "  \"d\": {\n    \"e\": 1E+10,\n    \"f\": null,\n    \"g\": true\n  }\n}");
    // The texts older saves hold read back alike.
    for (const char* old : {"1e-05", "1E-05", "10000000000.0", "1E+10", "1e+10"})
        EXPECT_EQ(converter.ReadJson<float>(Json::parse(old)), std::stof(old)) << old;
}

TEST(SaveValueConverter, EveryFloatReadsBackToTheSameValue) {
    // The list includes the largest float, the smallest normal one (1.17549435e-38) and a
    // subnormal one (1e-45). The comparison is exact, so a writer that drops a needed digit fails
    // here.
    for (float f : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.789f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -2.5f})
        EXPECT_EQ(converter.ReadJson<float>(Json::parse(converter.ToText(converter.WriteJson(f)))), f) << f;
    // NaN is not equal to itself, so it cannot go through the loop above and needs isnan.
    EXPECT_TRUE(std::isnan(converter.ReadJson<float>(converter.WriteJson(std::nanf("")))));
}

TEST(SaveValueConverter, NullableValuesAreNullWhenEmpty) {
    EXPECT_EQ(converter.WriteJson(std::optional<int>(7)).dump(), "7");
    EXPECT_EQ(converter.ReadJson<std::optional<int>>(Json(7)), 7);
    EXPECT_EQ(converter.WriteJson(std::optional<int>()).dump(), "null");
    // Null reads as an empty optional here, while a plain int, as FailedReading checks, throws on
    // null.
    EXPECT_EQ(converter.ReadJson<std::optional<int>>(Json(nullptr)), std::nullopt);
    EXPECT_EQ(converter.ReadJson<std::optional<float>>(Json(nullptr)), std::nullopt);
    EXPECT_EQ(converter.WriteJson(std::optional<std::string>()).dump(), "null");
    EXPECT_EQ(converter.ReadJson<std::optional<std::string>>(Json(nullptr)), std::nullopt);
}

struct FloatCase {
    const char* json;
    float expected;
};
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.json;
}
class FloatReading : public ::testing::TestWithParam<FloatCase> {};
TEST_P(FloatReading, PicksTheDecimalSeparatorFromTheText) {
    EXPECT_EQ(converter.ReadJson<float>(Json::parse(GetParam().json)), GetParam().expected)
        << GetParam().json;
}
// A lone comma is a decimal separator, never a thousands mark, so "1,000" is 1.0. A slash works
// the same way: "1/2" is 1.2. Unquoted JSON numbers are accepted beside the texts.
INSTANTIATE_TEST_SUITE_P(
    , FloatReading,
    ::testing::Values(FloatCase{"\"0,5\"", 0.5f}, FloatCase{"\"0.5\"", 0.5f}, FloatCase{"\"1/2\"", 1.2f},
                      FloatCase{"\"3\"", 3.0f}, FloatCase{"\"-12,25\"", -12.25f},
                      FloatCase{"\"1,000\"", 1.0f}, FloatCase{"\"2.5E-3\"", 0.0025f}, FloatCase{"7", 7.0f},
                      FloatCase{"0.1", 0.1f},
                      FloatCase{"\"Infinity\"", std::numeric_limits<float>::infinity()}));

struct IntCase {
    const char* json;
    int expected;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.json;
}
class WholeNumberReading : public ::testing::TestWithParam<IntCase> {};
TEST_P(WholeNumberReading, TakesIntegersRoundedFloatsAndDecimalTexts) {
    EXPECT_EQ(converter.ReadJson<int>(Json::parse(GetParam().json)), GetParam().expected) << GetParam().json;
}
// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range
// applies to the rounded result, so 2147483647.4 still fits. The lowest int is spelled as a
// subtraction because 2147483648 itself is not an int.
INSTANTIATE_TEST_SUITE_P(, WholeNumberReading,
                         ::testing::Values(IntCase{"5", 5}, IntCase{"-5", -5}, IntCase{"2.5", 2},
                                           IntCase{"3.5", 4}, IntCase{"-2.5", -2}, IntCase{"\"12\"", 12},
                                           IntCase{"\" -7 \"", -7}, IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", -2147483647 - 1},
                                           IntCase{"2147483647.4", 2147483647}));

class FailedReading : public ::testing::TestWithParam<const char*> {};
TEST_P(FailedReading, OfAWholeNumberIsAnErrorNotAWrappedValue) {
    EXPECT_THROW(converter.ReadJson<int>(Json::parse(GetParam())), std::runtime_error) << GetParam();
}
INSTANTIATE_TEST_SUITE_P(, FailedReading,
                         ::testing::Values("2147483648", "-2147483649", "4294967296", "18446744073709551615",
                                           "1e10", "2147483647.5", "\"99999999999\"", "\"1.5\"", "\"abc\"",
                                           "true", "null", "[1]"));

TEST(SaveValueConverter, ReadsFlagsAndTextsLeniently) {
    EXPECT_TRUE(converter.ReadJson<bool>(Json::parse("\"TRUE\"")));
    EXPECT_FALSE(converter.ReadJson<bool>(Json::parse("\"false\"")));
    EXPECT_FALSE(converter.ReadJson<bool>(Json(0)));
    EXPECT_TRUE(converter.ReadJson<bool>(Json(2)));
    // Any nonzero number is true, so 0.5 must not be cut to an integer before the test.
    EXPECT_TRUE(converter.ReadJson<bool>(Json(0.5)));
    EXPECT_THROW(converter.ReadJson<bool>(Json("yes")), std::runtime_error);
    EXPECT_THROW(converter.ReadJson<bool>(Json(nullptr)), std::runtime_error);

    // Single values become text in the save's own forms, such as "True" with a capital and
    // "1E-05". A list has no such form and throws.
    EXPECT_EQ(converter.ReadJson<std::optional<std::string>>(Json(12)), "12");
    EXPECT_EQ(converter.ReadJson<std::optional<std::string>>(Json(true)), "True");
    EXPECT_EQ(converter.ReadJson<std::optional<std::string>>(Json(1.5)), "1.5");
    EXPECT_EQ(converter.ReadJson<std::optional<std::string>>(Json(1e-5)), "1E-05");
    EXPECT_THROW(converter.ReadJson<std::optional<std::string>>(Json::parse("[1]")), std::runtime_error);
    EXPECT_THROW(converter.ReadJson<float>(Json("abc")), std::runtime_error);
}

TEST(SaveValueConverter, DateTimesGoAsDayMonthYearTexts) {
    // Day 5 and month 3 differ, so swapping them would show in the text.
    DateTime moment{local_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9}};
    EXPECT_EQ(converter.WriteJson(moment).dump(), "\"05.03.2024 14:07:09\"");
    EXPECT_EQ(converter.ReadJson<DateTime>(Json("05.03.2024 14:07:09")), moment);
    EXPECT_ANY_THROW(converter.ReadJson<DateTime>(Json("2024-03-05 14:07:09")));
    EXPECT_ANY_THROW(converter.ReadJson<DateTime>(Json(12)));
}

TEST(SaveSystemData, KeepsValuesAsTextWithTheirKind) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    SaveSystemData entry("count", 12);
    EXPECT_EQ(entry.valueT, 1);
    EXPECT_EQ(entry.sValue, "12");
    EXPECT_EQ(entry.GetValueType(), std::type_index(typeid(int)));
    EXPECT_EQ(entry.GetValueAsType<int>(), 12);
    // The value is converted from its text on request, so an entry set as int can also be read as
    // float: "12" gives 12.0.
    EXPECT_EQ(entry.GetValueAsType<float>(), 12.0f);

    entry.Set("ratio", 0.25f);
    EXPECT_EQ(entry.valueT, 2);
    EXPECT_EQ(entry.sValue, "0.25");
    entry.Set("on", true);
    EXPECT_EQ(entry.sValue, "True");
    EXPECT_TRUE(entry.GetValueAsType<bool>());

    // Reading a new entry as int gives 0 and leaves "0" as its text, so the read also fills in the
    // entry.
    SaveSystemData empty;
    EXPECT_EQ(empty.GetValueAsType<int>(), 0);
    EXPECT_EQ(empty.sValue, "0");
    // No kind belongs to 9, and asking for the type throws instead of falling back to one.
    empty.valueT = 9;
    EXPECT_THROW(empty.GetValueType(), std::runtime_error);
}

TEST(SaveSystemData, AnUnreadableTextLogsSendsItsBeaconAndRaisesAnError) {
    engine::testing::TestWorld world;
    // The component and the log capture are both in place before the first failing read, since the
    // assertions look for the SendEvent lines in the log.
    world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
    engine::LogCapture log;
    SaveSystemData entry("name", std::string("abc"));
    EXPECT_EQ(entry.valueT, 0);
    try {
        // "abc" cannot become a number, so the read logs an error, sends an event and throws. The
        // int and the float read differ in their log prefix and in the event number, and the
        // stored text is appended to the event name.
        entry.GetValueAsType<int>();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Undefined value type : int : abc");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "0 : abc : int : name : "));
    EXPECT_TRUE(log.Contains("PluginCenter.SendEvent: game_debug_error_39abc"));
    EXPECT_ANY_THROW(entry.GetValueAsType<float>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1 : abc : float : name : "));
    EXPECT_TRUE(log.Contains("PluginCenter.SendEvent: game_debug_error_40abc"));

    struct Other {};
    // An unsupported type does not throw: the entry ends up with kind 0 and the problem is only
    // logged.
    entry.Set("odd", Other{});
    EXPECT_EQ(entry.valueT, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "An error occured. valueTypeCache : "));
    // These two bytes are the UTF-8 form of one letter, and both lie above the ASCII range.
    EXPECT_TRUE(SaveSystemData::IsIncludingNonASCIICharhacter("\xC3\xA7"));
    EXPECT_FALSE(SaveSystemData::IsIncludingNonASCIICharhacter("plain"));
}

}  // namespace
