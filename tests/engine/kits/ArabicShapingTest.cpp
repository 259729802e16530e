#include <gtest/gtest.h>

#include "engine/kits/ArabicShaping.h"

using engine::kits::ArabicShaping;

TEST(ArabicShaping, LettersJoinAndTheLineReadsLeftToRight) {
    // beh beh: initial form then final form in logical order, so final first on screen.
    EXPECT_EQ(ArabicShaping::Shape("\u0628\u0628"), "\uFE90\uFE91");
    // lam alef becomes the one isolated ligature.
    EXPECT_EQ(ArabicShaping::Shape("\u0644\u0627"), "\uFEFB");
    // "عربى": ain initial, reh final (it joins nothing after it), beh initial, alef maksura final.
    EXPECT_EQ(ArabicShaping::Shape("\u0639\u0631\u0628\u0649"), "\uFEF0\uFE91\uFEAE\uFECB");
}

TEST(ArabicShaping, NumbersKeepTheirOrderAndEachLineIsReorderedOnItsOwn) {
    // "بب 12" then a second line "بب": the number stays "12", the words swap places with it.
    EXPECT_EQ(ArabicShaping::Shape("\u0628\u0628 12\n\u0628\u0628"), "12 \uFE90\uFE91\n\uFE90\uFE91");
}

TEST(ArabicShaping, TextWithoutArabicAndBrokenTextSurvive) {
    EXPECT_EQ(ArabicShaping::Shape("Level 3 (x2)"), "Level 3 (x2)");
    EXPECT_EQ(ArabicShaping::Shape(""), "");
    EXPECT_EQ(ArabicShaping::Shape("a\xff"
                                   "b"),
              "a\uFFFD"
              "b");
}
