#pragma once
#include <vector>

#include "UI/Windows/WindowBase.h"
#include "Utilities/SingletonComponent.h"

// The heads-up interfaces of a map scene, one shown at a time, without hooks or animation.
class InGameInterfaceManager : public SingletonComponent<InGameInterfaceManager> {
public:
    std::vector<engine::Ref<WindowBase>> interfaces;

    // Shows the interface's content and hides every other one's.
    void ChangeInterface(WindowBase* toInterface);
    void CloseAllInterface();

    void Start() override;
};
