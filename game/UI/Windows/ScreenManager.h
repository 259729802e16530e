#pragma once
#include <memory>
#include <vector>

#include "UI/Windows/WindowBase.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

// The scene's screens, exactly one of which is active; the shared background behind them; and the
// scene's one back button, routed to the right window.
class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    // The scene's screens; the first opens when the scene starts (in scenes with a back button).
    std::vector<engine::Ref<WindowBase>> screens;
    engine::Ref<WindowBase> activeScreen;
    engine::Ref<engine::ui::CanvasGroup> backgroundCanvasGroup;
    engine::tween::Tween backgroundCanvasGroupTween;
    bool backgroundCanvasGroupOpeningOrOpened = false;
    // None in the map scenes.
    engine::Ref<engine::ui::Button> backButton;
    // From the start of an animated change of screen until its opening and closings have finished.
    bool screenTransitioning = false;

    // Each change of screen keeps one of these while its animations run.
    struct Transition {
        bool targetScreenOpened = false;
        int closedScreenCount = 0;
        int countOfScreensToClose = 0;
    };

    void ChangeScreen(WindowBase* toScreen);
    void ChangeScreen(WindowBase* toScreen, const WindowData& data);
    // A screen that is not in `screens` raises "Window Not Found: " and its type's name.
    void ChangeScreen(WindowBase* toScreen, bool forceCloseOtherScreens, const WindowData& data);
    void SetBackgroundActive(bool active, bool force);
    void OnClickBackButton();
    // Hides the content of every showing screen; isOpen and activeScreen stay as they are.
    void CloseAllScreens();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Waits for the change's opening and closings, then ends screenTransitioning.
    engine::Routine Transitioning(std::shared_ptr<const Transition> transition);
};
