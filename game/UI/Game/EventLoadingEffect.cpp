/*
 * Covers the screen with a black panel while an event is set up or left, and hides the minimap for
 * that time. Open fades to black and then calls back; Close waits, fades out and then calls back.
 * The hub and the screen buttons both reach these two methods through their lists.
 */
#include "UI/Game/EventLoadingEffect.h"

#include "Game/MiniMapManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void EventLoadingEffect::ShowMiniMap(bool show) {
    if (MiniMapManager* map = MiniMapManager::Instance(); map && map->mainCanvas)
        map->mainCanvas->SetEnabled(show);
}

void EventLoadingEffect::Open(std::function<void()> callback) {
    ShowMiniMap(false);
    // Without a panel the callback runs at once, so a caller waiting for it is not left hanging.
    if (!blackPanelForLoading) {
        if (callback) callback();
        return;
    }
    blackPanelForLoading->gameObject().SetActive(true);
    // The panel takes the touches from here on, before it is fully black, so nothing beneath it
    // can be pressed during the fade.
    blackPanelForLoading->SetRaycastTarget(true);
    // The callback waits for full black, which lets the caller rearrange the scene unseen.
    engine::tween::Fade(*blackPanelForLoading, 1, kFadeIn).OnComplete([callback] {
        if (callback) callback();
    });
}

void EventLoadingEffect::Close(std::function<void()> callback) {
    engine::Ref<engine::ui::Image> panel = blackPanelForLoading;
    engine::tween::DelayedCall(kCloseDelay, [panel, callback] {
        // Touches are released before the callback, and the minimap returns last. The panel's
        // object stays active, merely transparent.
        auto done = [panel, callback] {
            if (panel) panel->SetRaycastTarget(false);
            if (callback) callback();
            ShowMiniMap(true);
        };
        // With no panel the fade is skipped, but the delay has still passed and the callback and
        // minimap are still served.
        if (!panel) return done();
        engine::tween::Fade(*panel, 0, kFadeOut).SetEase(engine::tween::Ease::InSine).OnComplete(done);
    }).SetTarget(*this);
}

void EventLoadingEffect::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openEventLoadingScreen.Add(
        this, [this](std::function<void()> callback) { Open(std::move(callback)); });
    inGameManager.closeEventLoadingScreen.Add(
        this, [this](std::function<void()> callback) { Close(std::move(callback)); });
}

void EventLoadingEffect::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openEventLoadingScreen.Remove(this);
    inGameManager.closeEventLoadingScreen.Remove(this);
}

void EventLoadingEffect::SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.openLoadingEffect.Add(
        this, [this](std::function<void()> callback) { Open(std::move(callback)); });
    screenButtons.closeLoadingEffect.Add(
        this, [this](std::function<void()> callback) { Close(std::move(callback)); });
}

void EventLoadingEffect::UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.openLoadingEffect.Remove(this);
    screenButtons.closeLoadingEffect.Remove(this);
}
