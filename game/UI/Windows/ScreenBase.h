#pragma once
#include "Core/SceneDeterminer.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/WindowBase.h"

// Base of the full screens of a scene, one shown at a time. T is the screen's own class.
template <typename T>
class ScreenBase : public WindowBase {
public:
    // The first entry of the screen manager's list whose type is exactly T; never searches the scene.
    static T* Instance() {
        auto* manager = ScreenManager::Instance();
        return FindWindowOfExactType<T>(manager ? &manager->screens : nullptr);
    }

    bool IsScreen() const override { return true; }

    // Changes to this screen; in a map scene every open popup's content is hidden at once.
    void Open() { Open(WindowData{}); }
    void Open(const WindowData& data) {
        engine::Ref<ScreenManager>(ScreenManager::Instance())->ChangeScreen(this, data);
        if (SceneDeterminer::SceneType() == SceneType::Game)
            if (auto* popups = PopupManager::Instance()) popups->CloseAllActivePopups();
    }

    void ClosePopup() override { throw std::runtime_error("Close method is just for popups!"); }
};
