/*
 * Supplies the default hooks a window inherits, plus the showing and hiding of its content.
 */
#include "UI/Windows/WindowBase.h"

#include <stdexcept>

#include "Core/SceneDeterminer.h"

void WindowBase::OnShow(const WindowData&) {}

void WindowBase::OnAnimation(bool, bool, std::function<void()> onAnimationFinished) {
    // This callback signals the animation's end, so an override has to call it too. Calling an
    // empty std::function would throw, hence the test.
    if (onAnimationFinished) onAnimationFinished();
}

void WindowBase::OnShowAfterAnimation(const WindowData&) {}

void WindowBase::OnClickBackButton() {
    throw std::runtime_error("Back button is not implemented [" + gameObject().name() +
                             "] Scene: " + SceneTypeName(SceneDeterminer::SceneType()));
}

bool WindowBase::ContentShowing() const {
    return content && content->activeSelf();
}

void WindowBase::ShowContent(bool show) {
    if (content && content->activeSelf() != show) content->SetActive(show);
}
