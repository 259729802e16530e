#pragma once
#include "UI/Windows/InGameInterfaceManager.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/WindowBase.h"

// Base of the heads-up interfaces of a map scene, one shown at a time. T is the interface's class.
template <typename T>
class InGameInterfaceBase : public WindowBase {
public:
    // The first entry of the interface manager's list whose type is exactly T.
    static T* Instance() {
        auto* manager = InGameInterfaceManager::Instance();
        return FindWindowOfExactType<T>(manager ? &manager->interfaces : nullptr);
    }

    // Shows this interface alone and hides every open popup's content.
    virtual void Open() {
        engine::Ref<InGameInterfaceManager>(InGameInterfaceManager::Instance())->ChangeInterface(this);
        if (auto* popups = PopupManager::Instance()) popups->CloseAllActivePopups();
    }
};
