#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// In a multiplayer game: counts a remote period down on game time, shows "Ads in: " with the
// whole seconds left during its last seconds, then asks for an interstitial and starts again.
// The pause screen holds it.
class MultiplayerAdManager : public SingletonComponent<MultiplayerAdManager> {
public:
    static constexpr const char* CountdownPrefix = "Ads in: ";

    // The period was read.
    bool timeAsSecondFirstSetted = false;
    // The period, read once from the remote data.
    float timeAsSecondFirst = -9;
    // How long before the end the countdown text is shown (set in the scene).
    float screenShowTime = 10;
    // Time left until the next interstitial.
    float timeAsSecond = 0;
    // Shows the countdown (set in the scene).
    engine::Ref<engine::ui::Text> InformationText;
    // Set while the pause screen is open: the countdown stops and its text is hidden.
    bool isPaused = false;

    // The countdown period: the remote multiplayerAdsTime, read at first use and kept for the game.
    float TimeAsSecondFirst();

    void Start() override;
    void Update() override;

private:
    void ShowText(bool shown);
};
