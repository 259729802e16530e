/*
 * Runs a countdown in multiplayer that ends in a request for an interstitial and then starts again
 * from the full period.
 */
#include "Native/MultiplayerAdManager.h"

#include <string>

#include "Native/ADSManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

float MultiplayerAdManager::TimeAsSecondFirst() {
    if (!timeAsSecondFirstSetted) {
        timeAsSecondFirst = RemoteData::Instance().MultiplayerAdsTime();
        timeAsSecondFirstSetted = true;
    }
    return timeAsSecondFirst;
}

void MultiplayerAdManager::Start() {
    timeAsSecond = TimeAsSecondFirst();
}

void MultiplayerAdManager::ShowText(bool shown) {
    if (InformationText) InformationText->gameObject().SetActive(shown);
}

void MultiplayerAdManager::Update() {
    if (isPaused) {
        ShowText(false);
        return;
    }
    GameModeManager* modes = GameModeManager::Instance();
    // A period of 0.001 or less switches the countdown off; otherwise it would run out, and ask
    // for an interstitial, on nearly every frame.
    if (!modes || modes->gameMode != GameModeManager::GameMode::MULTIPLAYER || TimeAsSecondFirst() <= 0.001f)
        return;
    timeAsSecond -= engine::Time::deltaTime();
    // The cast below cuts the fraction off, so 9.7 seconds left reads as 9.
    if (timeAsSecond <= screenShowTime) {
        ShowText(true);
        if (InformationText)
            InformationText->SetText(CountdownPrefix + std::to_string(static_cast<int>(timeAsSecond)));
    }
    // Also hides the text on the frame the countdown reaches zero, after the block above has shown
    // it.
    if (timeAsSecond <= 0 || timeAsSecond >= screenShowTime) ShowText(false);
    if (timeAsSecond <= 0) {
        if (ADSManager* ads = ADSManager::Instance()) ads->ShowInterstitial(100);
        timeAsSecond = TimeAsSecondFirst();
    }
}
