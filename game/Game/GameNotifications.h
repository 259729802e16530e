#pragma once
#include <string>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// The short notice at the top of a map scene's screen: it fades in, stays `messageDuration`
// seconds of real time and fades out.
class GameNotifications : public SingletonComponent<GameNotifications> {
public:
    engine::Ref<engine::ui::CanvasGroup> panel;
    engine::Ref<engine::ui::Text> messageText;
    float messageDuration = 4.0f;
    float animDuration = 0.5f;

    void SendNotification(const std::string& msg);

private:
    engine::tween::Tween fade_;
    engine::tween::Tween hide_;
};
