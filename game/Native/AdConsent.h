#pragma once
#include <string>

// The player's consent for the game's advertising partner, read from the additional-consent text
// the consent platform stores under "IABTCF_AddtlConsent": a version number, then sections
// separated by "~", the first of which lists the consented partner ids separated by "." (later
// sections, such as the disclosed ids of version 2, are not consent). The advertising manager and
// the in-game advertising both follow it.
class AdConsent {
public:
    static constexpr const char* PreferenceKey = "IABTCF_AddtlConsent";
    // The id of the game's advertising partner.
    static constexpr const char* PartnerId = "2878";

    // Whether the text lists the partner id, exactly, among its consented ids.
    static bool HasConsent(const std::string& additionalConsent, const std::string& partnerId = PartnerId);
    // The decision for the stored text (empty when absent: no consent).
    static bool IsGiven();
};
