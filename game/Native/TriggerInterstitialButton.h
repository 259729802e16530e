#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/ui/Button.h"

// Put on an interface button: a press may show an interstitial, by the remote periodic rule or,
// once per run, by the first-action rule. Never in a multiplayer game.
class TriggerInterstitialButton : public engine::Component {
public:
    // Set once the first-action interstitial was shown in this run; shared by every such button.
    static inline engine::RuntimeLocal<bool> ShowedInterstitialWhenFirstActionHappened{false};
    // The least unscaled time between two interstitials that a press may ask for.
    static constexpr float MinimumSecondsSinceLastInterstitial = 10;

    // The button whose presses are watched; the button of the same object when not set.
    engine::Ref<engine::ui::Button> button;

    void Start() override;
    void OnDestroy() override;
    void OnClickButton();
};
