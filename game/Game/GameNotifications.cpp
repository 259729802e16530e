/*
 * Shows a message by restarting the panel's fade-in and scheduling its fade-out, both driven by
 * tweens held in the two members.
 */
#include "Game/GameNotifications.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void GameNotifications::SendNotification(const std::string& msg) {
    if (messageText) messageText->SetText(msg);
    if (!panel) return;
    // Otherwise the fade-out pending from an earlier message would cut the new one short.
    fade_.Kill();
    hide_.Kill();
    panel->gameObject().SetActive(true);
    fade_ = engine::tween::Fade(*panel, 1, animDuration).SetUpdate(true);
    hide_ = engine::tween::DelayedCall(
                messageDuration,
                [this] { fade_ = engine::tween::Fade(*panel, 0, animDuration).SetUpdate(true); }, true)
                .SetTarget(*this);
}
