#pragma once
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/WindowBase.h"

// Base of the popups shown over the screens. T is the popup's own class.
template <typename T>
class PopupBase : public WindowBase {
public:
    // The first entry of the popup manager's list whose type is exactly T; never searches the scene.
    static T* Instance() {
        auto* manager = PopupManager::Instance();
        return FindWindowOfExactType<T>(manager ? &manager->popups : nullptr);
    }

    bool IsScreen() const override { return false; }

    void Open() { Open(WindowData{}); }
    void Open(const WindowData& data) {
        engine::Ref<PopupManager>(PopupManager::Instance())->OpenPopup(this, data);
    }

    // The animated close.
    void ClosePopup() override {
        engine::Ref<PopupManager>(PopupManager::Instance())->ClosePopup(this, false);
    }
};
