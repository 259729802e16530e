#pragma once
#include <string>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// The short notice at the top of a map scene's screen: it fades in, stays `messageDuration`
// seconds of real time and fades out. A second notice shows its text at once; the first notice's
// fade-out still comes at its own time.
class GameNotifications : public SingletonComponent<GameNotifications> {
public:
    engine::Ref<engine::ui::CanvasGroup> panel;
    engine::Ref<engine::ui::Text> messageText;
    float messageDuration = 4.0f;
    engine::tween::Ease animEase = engine::tween::Ease::InOutQuad;
    float animDuration = 0.5f;
    // Not used.
    float animDistanceToUp = 5;

    void SendNotification(const std::string& msg);
};
