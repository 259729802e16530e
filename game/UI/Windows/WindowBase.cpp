#include "UI/Windows/WindowBase.h"

#include <stdexcept>

#include "Core/SceneDeterminer.h"

namespace {
std::string SceneTypeName(SceneType type) {
    switch (type) {
        case SceneType::Initializer:
            return "Initializer";
        case SceneType::Splash:
            return "Splash";
        case SceneType::MainMenu:
            return "MainMenu";
        case SceneType::Game:
            return "Game";
        case SceneType::LoadingScene:
            return "LoadingScene";
    }
    return std::to_string(static_cast<int>(type));
}
}  // namespace

void WindowBase::OnShow(const WindowData&) {}

void WindowBase::OnAnimation(bool, bool, std::function<void()> onAnimationFinished) {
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
