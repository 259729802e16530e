/*
 * Decides whether a partner is on the stored consent list by cutting that list out of the text and
 * comparing it piece by piece; text without a numeric version before its first "~" counts as no
 * consent.
 */
#include "Native/AdConsent.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/platform/Prefs.h"

namespace {
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

bool AdConsent::HasConsent(const std::string& additionalConsent, const std::string& partnerId) {
    const std::string_view text = additionalConsent;
    const size_t versionEnd = text.find('~');
    if (versionEnd == std::string_view::npos || !AllDigits(text.substr(0, versionEnd))) return false;
    std::string_view consented = text.substr(versionEnd + 1);
    consented = consented.substr(0, consented.find('~'));
    // For "2~28.2878~dv.5" the loop walks "28.2878" and compares "28", then "2878". Whole pieces
    // are compared, so "287" would not match.
    for (size_t start = 0; start <= consented.size();) {
        size_t end = consented.find('.', start);
        if (end == std::string_view::npos) end = consented.size();
        if (consented.substr(start, end - start) == partnerId) return true;
        start = end + 1;
    }
    return false;
}

bool AdConsent::IsGiven() {
    return HasConsent(engine::Prefs::GetString(PreferenceKey, ""));
}
