#pragma once
#include <vector>

#include "UI/Windows/WindowBase.h"
#include "Utilities/SingletonComponent.h"

namespace engine {
class Transform;
}

// The scene's popups; any number may be open over the screens, in the order they were opened.
class PopupManager : public SingletonComponent<PopupManager> {
public:
    std::vector<engine::Ref<WindowBase>> popups;
    // Open popups in opening order; a popup opened twice is listed twice.
    std::vector<engine::Ref<WindowBase>> activePopups;
    // The back button's sibling index when no popup takes it, and the one while a popup does.
    int backButtonDefaultSiblingIndex = 0;
    int backButtonSiblingIndexForWhenActiveForPopups = 1;

    // The screen manager's back button's transform; none without one.
    engine::Transform* BackButtonTransform() const;

    void OpenPopup(WindowBase* popup);
    void OpenPopup(WindowBase* popup, const WindowData& data);
    // At once (forceClose) or with the popup's animation, between its two closing hooks.
    void ClosePopup(WindowBase* popup, bool forceClose);
    // Hides the content of every showing popup; isOpen and activePopups stay as they are.
    void CloseAllActivePopups();

    void Awake() override;
    void Start() override;

private:
    void RestoreBackButtonWhenNoPopupTakesIt();
};
