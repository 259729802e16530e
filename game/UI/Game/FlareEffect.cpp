/*
 * Fades the object's first child in and out as the flare, then runs the callback it was given. Two
 * managers drive it, each through a handler registered with this object as its key. Those handlers
 * capture a bare this, so every subscribe needs its matching unsubscribe before the effect is
 * destroyed.
 */
#include "UI/Game/FlareEffect.h"

#include "Game/DriftManager.h"
#include "Game/InGameEventManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

void FlareEffect::EventFlare(int flareType, std::function<void()> callback) {
    engine::Transform& own = transform();
    if (own.childCount() == 0) {
        // With no child to fade, the callback runs at once so the caller's sequence goes on.
        if (callback) callback();
        return;
    }
    engine::GameObject& flare = own.GetChild(0)->gameObject();
    auto* image = flare.GetComponent<engine::ui::Image>();
    auto* group = flare.GetComponent<engine::ui::CanvasGroup>();
    if (image && flareType == 1) image->SetColor(kRed);
    if (image && flareType == 0) image->SetColor(kWhite);
    flare.SetActive(true);
    if (!group) {
        flare.SetActive(false);
        if (callback) callback();
        return;
    }
    // The tween handlers run after this method has returned, so they hold refs they can test
    // instead of raw pointers.
    engine::Ref<engine::GameObject> flareRef(&flare);
    engine::Ref<engine::ui::CanvasGroup> groupRef(group);
    engine::tween::Fade(*group, 1, kFadeIn).OnComplete([flareRef, groupRef, callback] {
        if (!groupRef) return;
        // Started from the first fade's completion, so the callback comes about 0.08 + 0.4 = 0.48
        // seconds after the flare begins.
        engine::tween::Fade(*groupRef, 0, kFadeOut)
            .SetEase(engine::tween::Ease::InSine)
            .OnComplete([flareRef, callback] {
                if (flareRef) flareRef->SetActive(false);
                if (callback) callback();
            });
    });
}

void FlareEffect::SubscribeDriftManager(DriftManager& driftManager) {
    driftManager.flareEffect.Add(this, [this](int flareType, std::function<void()> callback) {
        EventFlare(flareType, std::move(callback));
    });
}

void FlareEffect::UnsubscribeDriftManager(DriftManager& driftManager) {
    driftManager.flareEffect.Remove(this);
}

void FlareEffect::SubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.eventFlare.Add(this, [this](int flareType, std::function<void()> callback) {
        EventFlare(flareType, std::move(callback));
    });
}

void FlareEffect::UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.eventFlare.Remove(this);
}
