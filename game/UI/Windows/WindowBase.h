#pragma once
#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

// What an open call hands to a window's OnShow; none is the empty list.
using WindowData = std::vector<std::any>;

// Every screen, popup and heads-up interface. The managers show and hide `content` and call the
// hooks below in a fixed order; a window overrides the ones it needs.
class WindowBase : public engine::Component {
public:
    // The window's name, sent as "Name" of the "ShowWindow" analytics event when it opens.
    std::string id;
    // The window's visible part; the window component stays active while it is hidden.
    engine::Ref<engine::GameObject> content;
    // Screen: the scene's back button shows while it is active. Popup: it takes the back button.
    bool backButtonEnabled = true;
    // Screen: the shared background shows while it is active.
    bool backgroundActive = true;
    // Set by the managers only.
    bool isOpen = false;

    virtual bool IsScreen() const { return false; }
    // Before the opening animation, with the data given to the open call.
    virtual void OnShow(const WindowData& data);
    // Plays the opening or closing animation and then calls onAnimationFinished; at once by default.
    virtual void OnAnimation(bool menuOpening, bool force, std::function<void()> onAnimationFinished);
    virtual void OnShowAfterAnimation(const WindowData& data);
    virtual void OnClosedBeforeAnimation() {}
    virtual void OnClosedAfterAnimation() {}
    virtual void ClosePopup() {}
    // The back button reached this window; a window that can receive it overrides this.
    virtual void OnClickBackButton();

    // Whether the content is showing, and showing or hiding it (only when it changes).
    bool ContentShowing() const;
    void ShowContent(bool show);

protected:
    WindowBase() = default;
};

// The first window of a manager's list whose type is exactly T (a subclass does not match); raises
// "Window Not Found: " and T's name when there is none. Never searches the scene.
template <typename T>
T* FindWindowOfExactType(const std::vector<engine::Ref<WindowBase>>* windows) {
    if (windows)
        for (const auto& window : *windows)
            if (WindowBase* w = window.get(); w && typeid(*w) == typeid(T)) return static_cast<T*>(w);
    throw std::runtime_error("Window Not Found: " + engine::TypeName<T>());
}
