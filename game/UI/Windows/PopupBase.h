#pragma once
#include <stdexcept>
#include <typeinfo>

#include "UI/Windows/PopupManager.h"
#include "UI/Windows/WindowBase.h"
#include "engine/core/TypeName.h"

// Base of the popups shown over the screens. T is the popup's own class.
template <typename T>
class PopupBase : public WindowBase {
public:
    // The first entry of the popup manager's list whose type is exactly T; never searches the scene.
    static T* Instance() {
        if (auto* manager = PopupManager::Instance())
            for (const auto& window : manager->popups)
                if (WindowBase* w = window.get(); w && typeid(*w) == typeid(T)) return static_cast<T*>(w);
        throw std::runtime_error("Window Not Found: " + engine::TypeName<T>());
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
