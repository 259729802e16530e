#include "Game/GameNotifications.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void GameNotifications::SendNotification(const std::string& msg) {
    if (messageText) messageText->SetText(msg);
    if (!panel) return;
    panel->gameObject().SetActive(true);
    engine::tween::Fade(*panel, 1, animDuration).SetEase(animEase).SetUpdate(true);
    engine::Ref<engine::ui::CanvasGroup> group = panel;
    engine::tween::DelayedCall(
        messageDuration,
        [this, group] {
            if (group) engine::tween::Fade(*group, 0, animDuration).SetEase(animEase).SetUpdate(true);
        },
        true)
        .SetTarget(*this);
}
