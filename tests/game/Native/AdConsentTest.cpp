#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Native/AdConsent.h"

TEST(AdConsent, OnlyTheExactPartnerIdInTheConsentedSectionCounts) {
    struct Case {
        std::string stored;
        bool consent;
    };
    for (const auto& c : std::vector<Case>{
             {"1~2878", true},
             {"1~35.2878.41", true},
             {"2~1.2878~dv.9.21", true},
             {"2~2878~", true},
             {"", false},
             {"2878", false},     // no version
             {"~2878", false},    // empty version
             {"v1~2878", false},  // not a version number
             {"1~12878", false},  // a longer id that holds the digits
             {"1~28780.35", false},
             {"1~2878x", false},
             {"1~35.41", false},
             {"2~35~dv.2878", false},  // disclosed, not consented
             {"2~~2878", false},
         })
        EXPECT_EQ(AdConsent::HasConsent(c.stored), c.consent) << c.stored;
}
