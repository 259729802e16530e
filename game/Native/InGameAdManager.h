#pragma once
#include <string>

#include "engine/core/Component.h"

// Starts the in-game advertising (adverts on surfaces of the 3D scene) in a game scene and lets
// it measure what the player's camera sees.
class InGameAdManager : public engine::Component {
public:
    static constexpr const char* ApiKeySetting = "inGameAdsApiKey";

    // The service's API key, a Base64 text of 88 characters: the setting "inGameAdsApiKey".
    std::string apiKey;

    InGameAdManager();

    void Start() override { InitializeInGameAds(); }
    // Starts the service with no data about the player, restricting data collection unless the
    // player consented (as for the other adverts), and gives it the game's camera; a scene
    // without one is logged and the camera step skipped.
    void InitializeInGameAds();
};
