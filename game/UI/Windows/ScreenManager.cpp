/*
 * Keeps one of the scene's screens current and moves between them. ChangeScreen opens the target
 * and closes the other open screens in one pass, then a routine waits until their animations have
 * reported back through a shared Transition. Until then screenTransitioning makes the back button
 * ignore clicks. Otherwise a click goes to an open popup that takes it, or else to activeScreen.
 */
#include "UI/Windows/ScreenManager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "Scenes/GameScenes.h"
#include "UI/Windows/PopupManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace {
void ReportShown(const WindowBase& window) {
    PluginCenter::Send(AnalyticsEvents::ShowWindow, {AnalyticsEvents::Name, window.id});
}
}  // namespace

void ScreenManager::Awake() {
    SingletonComponent::Awake();
    // A scene entered before initialization sends the game to the startup scene; the early return
    // keeps this manager from opening a screen or listening to the button.
    if (!Initializer::Initialized) {
        engine::SceneManager::LoadScene(GameScenes::Startup);
        engine::Destroy(&gameObject());
        return;
    }
    if (backButton) {
        // The first listed screen is the opening one, shown without animation. This happens only
        // in scenes with a back button.
        if (!screens.empty()) ChangeScreen(screens.front().get(), true, {});
        engine::Ref<ScreenManager> self(this);
        backButton->onClick.AddListener(this, [self] {
            if (self) self->OnClickBackButton();
        });
    }
}

void ScreenManager::Start() {
    // A game scene begins with its screens hidden, whatever was authored visible; they appear when
    // something opens them.
    if (SceneDeterminer::SceneType() != SceneType::Game) return;
    for (auto& screen : screens)
        if (screen) screen->ShowContent(false);
}

void ScreenManager::OnDestroy() {
    if (backButton) backButton->onClick.RemoveListener(this);
}

void ScreenManager::ChangeScreen(WindowBase* toScreen) {
    ChangeScreen(toScreen, false, {});
}

void ScreenManager::ChangeScreen(WindowBase* toScreen, const WindowData& data) {
    ChangeScreen(toScreen, false, data);
}

void ScreenManager::ChangeScreen(WindowBase* toScreen, bool force, const WindowData& data) {
    // Checked before any state changes, so a null or unlisted screen throws and leaves the current
    // screen as it was.
    const bool listed = toScreen && std::any_of(screens.begin(), screens.end(),
                                                [toScreen](const auto& s) { return s.get() == toScreen; });
    if (!listed)
        throw std::runtime_error("Window Not Found: " +
                                 (toScreen ? engine::TypeNameOf(typeid(*toScreen)) : std::string("none")));

    // The change: the new screen opens and every other open screen closes, each with its animation.
    auto transition = std::make_shared<Transition>();
    // A forced change is complete when this method returns, so it does not block the back button.
    screenTransitioning = !force;
    // Counted before the loop below clears the isOpen flags. Going to A with B open and C closed
    // gives 1. A itself is left out even if it is already open.
    if (!force)
        transition->countOfScreensToClose =
            static_cast<int>(std::count_if(screens.begin(), screens.end(), [toScreen](const auto& s) {
                return s && s.get() != toScreen && s->isOpen;
            }));
    // Hooks called in the loop may alter screens, so it walks a copy.
    const auto list = screens;
    for (const auto& ref : list) {
        WindowBase* screen = ref.get();
        if (!screen) continue;
        engine::Ref<WindowBase> window(screen);
        if (screen == toScreen) {
            activeScreen = window;
            screen->ShowContent(true);
            ReportShown(*screen);
            screen->OnShow(data);
            if (force) {
                // A forced opening skips OnAnimation but still runs the hook. In both cases that
                // hook gets empty data; only OnShow receives the caller's.
                screen->OnShowAfterAnimation({});
            } else {
                screen->OnAnimation(true, false, [window, transition] {
                    if (window) window->OnShowAfterAnimation({});
                    transition->targetScreenOpened = true;
                });
            }
            screen->isOpen = true;
            if (backButton) {
                if (auto* image = backButton->image()) image->SetEnabled(screen->backButtonEnabled);
                SetBackgroundActive(screen->backgroundActive, force);
            }
        } else if (force) {
            // Forced closing also hides screens that were not marked open, and runs no closing
            // hooks.
            screen->ShowContent(false);
            screen->isOpen = false;
        } else {
            const bool wasOpen = screen->isOpen;
            // Cleared as the closing starts, so another change begun during the animation neither
            // counts nor closes this screen again.
            screen->isOpen = false;
            if (!wasOpen) continue;
            screen->OnClosedBeforeAnimation();
            screen->OnAnimation(false, false, [window, transition] {
                if (window) window->ShowContent(false);
                // Counted even if the window is gone by now; otherwise the change would wait for
                // it forever.
                ++transition->closedScreenCount;
                if (window) window->OnClosedAfterAnimation();
            });
        }
    }
    if (!force) StartRoutine(Transitioning(transition));
}

// The routine shares ownership of the transition with the animation callbacks, so the counters
// outlive ChangeScreen.
engine::Routine ScreenManager::Transitioning(std::shared_ptr<const Transition> transition) {
    // Animations that end at once (no fade) end the change within ChangeScreen itself.
    auto finished = [transition] {
        return transition->targetScreenOpened &&
               transition->closedScreenCount >= transition->countOfScreensToClose;
    };
    if (!finished()) {
        engine::WaitUntil animated{finished};
        co_await animated;
    }
    screenTransitioning = false;
}

void ScreenManager::SetBackgroundActive(bool active, bool force) {
    // A repeated request for the same state leaves a running fade alone. A forced one goes through
    // regardless, to set the end state now.
    if (!force && active == backgroundCanvasGroupOpeningOrOpened) return;
    backgroundCanvasGroupOpeningOrOpened = active;
    // The old fade is stopped first, or two fades would write the same alpha.
    backgroundCanvasGroupTween.Kill();
    backgroundCanvasGroupTween.Reset();
    if (!backgroundCanvasGroup) return;
    auto& group = *backgroundCanvasGroup;
    if (force) {
        group.SetAlpha(active ? 1.0f : 0.0f);
        group.SetInteractable(active);
        group.SetBlocksRaycasts(active);
        return;
    }
    engine::Ref<ScreenManager> self(this);
    engine::Ref<engine::ui::CanvasGroup> groupRef(&group);
    backgroundCanvasGroupTween =
        engine::tween::Fade(group, active ? 1.0f : 0.0f, 0.5f).OnComplete([self, groupRef, active] {
            if (groupRef) {
                groupRef->SetInteractable(active);
                groupRef->SetBlocksRaycasts(active);
            }
            if (self) self->backgroundCanvasGroupTween.Reset();
        });
}

void ScreenManager::OnClickBackButton() {
    if (screenTransitioning) return;
    if (auto* popups = PopupManager::Instance()) {
        // A popup's handler may close it and so change activePopups, hence the copy. The search
        // runs in opening order: with two popups that use the button, the one opened first gets
        // the click, and only that one.
        const auto open = popups->activePopups;
        for (const auto& popup : open)
            if (popup && popup->backButtonEnabled) {
                popup->OnClickBackButton();
                return;
            }
    }
    if (activeScreen) activeScreen->OnClickBackButton();
}

// Only content is hidden: isOpen and activeScreen keep their values and no hooks run.
void ScreenManager::CloseAllScreens() {
    for (auto& screen : screens)
        if (screen && screen->ContentShowing()) screen->ShowContent(false);
}
