/*
 * Checks how a Cost turns into text and back along two separate paths. ToJson and FromJson use a
 * form with blanks and require both members when reading, while the engine::Json conversion writes
 * a compact form and accepts an object without a currency. Reads are compared as whole Cost
 * values, so a wrong price and a wrong currency both show.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Core/Cost.h"

struct TextCase {
    Cost cost;
    const char* text;
};
class CostTextForm : public ::testing::TestWithParam<TextCase> {};

TEST_P(CostTextForm, IsWrittenWithOneBlankAfterEachColonAndCommaAndReadsBack) {
    EXPECT_EQ(GetParam().cost.ToJson(), GetParam().text);
    // Starts from another price and the opposite currency, so a read that skipped either member
    // would fail the comparison.
    Cost read(7, GetParam().cost.currency == Currency::Gold ? Currency::Money : Currency::Gold);
    read.FromJson(GetParam().text);
    EXPECT_EQ(read, GetParam().cost);
}
INSTANTIATE_TEST_SUITE_P(
    , CostTextForm,
    ::testing::Values(
        TextCase{Cost(1500, Currency::Money), R"({"Price": 1500, "Currency": "Money"})"},
        TextCase{Cost(25, Currency::Gold), R"({"Price": 25, "Currency": "Gold"})"},
        TextCase{Cost(0, Currency::Money), R"({"Price": 0, "Currency": "Money"})"},
        TextCase{Cost(-1000000, Currency::Gold), R"({"Price": -1000000, "Currency": "Gold"})"},
        TextCase{Cost(INT_MAX, Currency::Money), R"({"Price": 2147483647, "Currency": "Money"})"},
        TextCase{Cost(INT_MIN, Currency::Gold), R"({"Price": -2147483648, "Currency": "Gold"})"}));

TEST(CostText, ReadsTheCurrencyByNumberAndTheNameInAnyCase) {
    Cost cost;
    cost.FromJson(R"({"Price":5,"Currency":1})");
    EXPECT_EQ(cost, Cost(5, Currency::Gold));
    cost.FromJson(R"({"Currency":"money","Price":6})");
    EXPECT_EQ(cost, Cost(6, Currency::Money));
}

TEST(CostText, RefusesTextsThatAreNotACostAndKeepsThePriceReadBeforeABadCurrency) {
    // The last text holds 2 to the power of 32, which would wrap to 0 in a 32-bit int; it has to
    // be refused, not cut down.
    for (const char* bad :
         {"not json", "[1, 2]", "12", R"({"Currency": "Gold"})", R"({"Price": 5})",
          R"({"Price": "lots", "Currency": "Gold"})", R"({"Price": 4294967296, "Currency": "Gold"})"}) {
        Cost cost(1, Currency::Money);
        EXPECT_ANY_THROW(cost.FromJson(bad)) << bad;
    }
    Cost cost(1, Currency::Money);
    EXPECT_ANY_THROW(cost.FromJson(R"({"Price": 300, "Currency": "Diamond"})"));
    // The price has already gone from 1 to 300 when "Diamond" fails, while the currency is still
    // the old one.
    EXPECT_EQ(cost, Cost(300, Currency::Money));
}

TEST(CostJson, IsACompactObjectWithTheCurrencyByName) {
    EXPECT_EQ(engine::Json(Cost(100, Currency::Gold)).dump(), R"({"Price":100,"Currency":"Gold"})");
    Cost read(9, Currency::Gold);
    // FromJson refuses a text without a currency, but this path takes it: 9 Gold becomes 100 Gold.
    from_json(engine::Json::parse(R"({"Price":100})"), read);
    EXPECT_EQ(read, Cost(100, Currency::Gold)) << "a member the text lacks keeps its value";
}
