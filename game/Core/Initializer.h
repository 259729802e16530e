#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RuntimeLocal.h"

// The start-up scene's one component: prepares the process once and hands over to the splash scene.
class Initializer : public engine::Component {
public:
    static inline engine::RuntimeLocal<bool> Initialized{false};
    static inline engine::RuntimeLocal<int> OriginalScreenWidth{0};
    static inline engine::RuntimeLocal<int> OriginalScreenHeight{0};

    // The realtime service's application id (a setting of the build).
    static std::string RealtimeAppId();
    // "market://details?id=" + the identifier, or the store's web page + the identifier + "&hl=en".
    static std::string GetMarketUrl(bool isDirect);

    void Awake() override;

private:
    void ShowExpansionDataMissing();
};
