#pragma once
#include <stdexcept>
#include <typeinfo>

#include "UI/Windows/InGameInterfaceManager.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/WindowBase.h"
#include "engine/core/TypeName.h"

// Base of the heads-up interfaces of a map scene, one shown at a time. T is the interface's class.
template <typename T>
class InGameInterfaceBase : public WindowBase {
public:
    // The first entry of the interface manager's list whose type is exactly T.
    static T* Instance() {
        if (auto* manager = InGameInterfaceManager::Instance())
            for (const auto& window : manager->interfaces)
                if (WindowBase* w = window.get(); w && typeid(*w) == typeid(T)) return static_cast<T*>(w);
        throw std::runtime_error("Window Not Found: " + engine::TypeName<T>());
    }

    // Shows this interface alone and hides every open popup's content.
    virtual void Open() {
        engine::Ref<InGameInterfaceManager>(InGameInterfaceManager::Instance())->ChangeInterface(this);
        if (auto* popups = PopupManager::Instance()) popups->CloseAllActivePopups();
    }
};
