/*
 * Checks upper-casing with a table of word pairs run through one parameterised test, and a
 * separate test for the locale argument.
 */
#include <gtest/gtest.h>

#include "engine/kits/TextCase.h"

using engine::kits::TextCase;

struct UpperCase {
    const char* text;
    const char* expected;
};
// GoogleTest finds this overload by the argument's type and uses it to show the input text when a
// case fails.
void PrintTo(const UpperCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}
class TextCaseToUpper : public ::testing::TestWithParam<UpperCase> {};

TEST_P(TextCaseToUpper, FollowsTheEnglishRulesForEveryScript) {
    EXPECT_EQ(TextCase::ToUpper(GetParam().text), GetParam().expected);
}

// The result can be longer than the input, as ß becomes SS, and letters without case stay
// unchanged.
INSTANTIATE_TEST_SUITE_P(, TextCaseToUpper,
                         ::testing::Values(UpperCase{"istanbul", "ISTANBUL"}, UpperCase{"straße", "STRASSE"},
                                           UpperCase{"привет", "ПРИВЕТ"}, UpperCase{"français", "FRANÇAIS"},
                                           UpperCase{"şehir ığdır", "ŞEHIR IĞDIR"},
                                           UpperCase{"हिन्दी", "हिन्दी"},
                                           UpperCase{"<color=#ffd700>", "<COLOR=#FFD700>"},
                                           UpperCase{"", ""}));

TEST(TextCase, ATurkishLocaleWouldDotTheCapitalI) {
    EXPECT_EQ(TextCase::ToUpper("i", "tr_TR"), "İ");
    EXPECT_EQ(TextCase::ToUpper("i"), "I");
}
