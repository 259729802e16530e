#pragma once
#include <stdexcept>
#include <typeinfo>

#include "Core/SceneDeterminer.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/WindowBase.h"
#include "engine/core/TypeName.h"

// Base of the full screens of a scene, one shown at a time. T is the screen's own class.
template <typename T>
class ScreenBase : public WindowBase {
public:
    // The first entry of the screen manager's list whose type is exactly T; never searches the scene.
    static T* Instance() {
        if (auto* manager = ScreenManager::Instance())
            for (const auto& window : manager->screens)
                if (WindowBase* w = window.get(); w && typeid(*w) == typeid(T)) return static_cast<T*>(w);
        throw std::runtime_error("Window Not Found: " + engine::TypeName<T>());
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
