#pragma once
#include <functional>

#include "UI/Windows/PopupBase.h"
#include "engine/math/Color.h"

class DriftManager;
class InGameEventManager;

// The full-screen flare that marks an outcome: white for a success, red for a failure. It hands the
// outcome on when it has faded, so a result is reported only after its flare.
class FlareEffect : public PopupBase<FlareEffect> {
public:
    static constexpr float kFadeIn = 0.08f;
    static constexpr float kFadeOut = 0.4f;
    static constexpr engine::Color kRed{1, 0.43f, 0.43f, 1};
    static constexpr engine::Color kWhite{1, 1, 1, 1};

    // Type 0 white, 1 red, any other keeps the image's colour; the callback may be absent.
    void EventFlare(int flareType, std::function<void()> callback);

    void SubscribeDriftManager(DriftManager& driftManager);
    void SubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    void UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    void UnsubscribeDriftManager(DriftManager& driftManager);
};
