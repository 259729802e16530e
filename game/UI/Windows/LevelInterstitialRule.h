#pragma once
// When a level's result or fail screen shows an interstitial: once enough levels of its kind have
// started since the last one (a remote switch and threshold per kind), and never within 25 s of
// unscaled time after the last interstitial. A shown interstitial starts the kind's count again;
// when none was ready the count stays and the next screen of that kind tries again.

class LevelInterstitialRule {
public:
    enum class Kind { Parking, Drift };
    // Unscaled seconds that must have passed since the last interstitial.
    static constexpr float kMinimumGap = 25.0f;

    // Applies the rule for the kind; true when an interstitial was shown.
    static bool Apply(Kind kind);
};
