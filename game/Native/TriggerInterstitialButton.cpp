/*
 * Listens to a button and lets a press ask ADSManager for an interstitial by one of two remote
 * rules, the periodic one first. Both rules also need the minimum gap since the last interstitial.
 */
#include "Native/TriggerInterstitialButton.h"

#include "Native/ADSManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Time.h"

void TriggerInterstitialButton::Start() {
    if (!button) button = GetComponent<engine::ui::Button>();
    if (button) button->onClick.AddListener(this, [this] { OnClickButton(); });
}

void TriggerInterstitialButton::OnDestroy() {
    // The owner given to AddListener is the key for removal; without this the button could call a
    // destroyed component.
    if (button) button->onClick.RemoveListener(this);
}

void TriggerInterstitialButton::OnClickButton() {
    GameModeManager* modes = GameModeManager::Instance();
    if (modes && modes->gameMode == GameModeManager::GameMode::MULTIPLAYER) return;
    ADSManager* ads = ADSManager::Instance();
    if (!ads) return;
    const RemoteData& remote = RemoteData::Instance();
    const bool gapPassed =
        engine::Time::unscaledTime() - ads->lastInterstitialShowTime >= MinimumSecondsSinceLastInterstitial;
    if (remote.CanShowInterstitialEveryXSeconds() &&
        ads->timerForInterstitial >= remote.ShowInterstitialEveryXSeconds() && gapPassed) {
        ads->ShowInterstitial(100);
        return;
    }
    if (!ShowedInterstitialWhenFirstActionHappened && remote.ShowInterstitialWhenFirstActionHappened() &&
        gapPassed) {
        // Only a true result uses up the once-per-run rule, so a request that showed nothing
        // leaves it open for a later press.
        if (ads->ShowInterstitial(100)) ShowedInterstitialWhenFirstActionHappened = true;
    }
}
