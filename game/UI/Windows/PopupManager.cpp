/*
 * Opens and closes popups over the current screen and keeps activePopups, the list the back button
 * is routed by. A popup must be in popups to open; it then shows its content, gets its data and
 * animates in. An animated close runs the other way and takes the popup off the list only when the
 * animation ends. Along the way the back button moves one sibling place up while a popup that uses
 * it is open.
 */
#include "UI/Windows/PopupManager.h"

#include <algorithm>

#include "Core/SceneDeterminer.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "UI/Windows/ScreenManager.h"

// Popups may be authored visible, so each is hidden at once, with no animation and no closing
// hook.
void PopupManager::Awake() {
    SingletonComponent::Awake();
    for (const auto& popup : std::vector(popups))
        if (popup) ClosePopup(popup.get(), true);
}

void PopupManager::Start() {
    if (SceneDeterminer::SceneType() == SceneType::Game) return;
    if (engine::Transform* button = BackButtonTransform()) {
        // The authored place is remembered before any popup moves the button: a button at index 3
        // goes to 4 for a popup and back to 3 afterwards. In a game scene the header's 0 and 1
        // stay.
        backButtonDefaultSiblingIndex = button->GetSiblingIndex();
        backButtonSiblingIndexForWhenActiveForPopups = backButtonDefaultSiblingIndex + 1;
    }
}

engine::Transform* PopupManager::BackButtonTransform() const {
    auto* screens = ScreenManager::Instance();
    if (!screens || !screens->backButton) return nullptr;
    return &screens->backButton->transform();
}

void PopupManager::OpenPopup(WindowBase* popup) {
    OpenPopup(popup, {});
}

void PopupManager::OpenPopup(WindowBase* popup, const WindowData& data) {
    // The loop runs over a copy because OnShow and the animation may change popups. A popup that
    // is null or not listed is passed over without an error.
    const auto list = popups;
    for (const auto& entry : list) {
        if (!popup || entry.get() != popup) continue;
        engine::Ref<WindowBase> window(popup);
        activePopups.push_back(window);
        popup->ShowContent(true);
        PluginCenter::Send(AnalyticsEvents::ShowWindow, {AnalyticsEvents::Name, popup->id});
        popup->OnShow(data);
        popup->OnAnimation(true, false, [window, data] {
            if (window) window->OnShowAfterAnimation(data);
        });
        // Set only after OnShow, so an animated close requested inside a first OnShow finds isOpen
        // false and returns.
        popup->isOpen = true;
        if (popup->backButtonEnabled)
            if (engine::Transform* button = BackButtonTransform())
                button->SetSiblingIndex(backButtonSiblingIndexForWhenActiveForPopups);
    }
}

void PopupManager::ClosePopup(WindowBase* popup, bool forceClose) {
    if (!popup) return;
    // The forced close skips the hooks and leaves activePopups and the back button untouched.
    if (forceClose) {
        popup->ShowContent(false);
        popup->isOpen = false;
        return;
    }
    if (!popup->isOpen) return;
    popup->OnClosedBeforeAnimation();
    // The animation may outlast the manager or the popup, so the callback holds checked references
    // to both instead of raw pointers.
    engine::Ref<PopupManager> self(this);
    engine::Ref<WindowBase> window(popup);
    popup->OnAnimation(false, false, [self, window] {
        if (!window) return;
        window->ShowContent(false);
        window->isOpen = false;
        if (self) {
            auto& open = self->activePopups;
            auto it = std::find_if(open.begin(), open.end(),
                                   [&](const auto& p) { return p.get() == window.get(); });
            // One entry goes per close, the earliest, so a popup listed twice remains listed once.
            if (it != open.end()) open.erase(it);
            self->RestoreBackButtonWhenNoPopupTakesIt();
        }
        window->OnClosedAfterAnimation();
    });
}

// Popups that do not use the back button don't count: if one of those is still open when the last
// one using it closes, the button still returns to its default place.
void PopupManager::RestoreBackButtonWhenNoPopupTakesIt() {
    engine::Transform* button = BackButtonTransform();
    if (!button) return;
    const bool taken = std::any_of(activePopups.begin(), activePopups.end(),
                                   [](const auto& p) { return p && p->backButtonEnabled; });
    if (!taken && button->GetSiblingIndex() != backButtonDefaultSiblingIndex)
        button->SetSiblingIndex(backButtonDefaultSiblingIndex);
}

void PopupManager::CloseAllActivePopups() {
    for (const auto& popup : popups)
        if (popup && popup->ContentShowing()) popup->ShowContent(false);
}
