#pragma once
// Small builders the scene builders author their interface with.
#include <exception>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace SceneWidgets {

// Sets the rectangle's anchored position and size.
engine::ui::RectTransform& Place(engine::GameObject& object, engine::Vector2 position, engine::Vector2 size);
// An empty element at its place.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                          engine::Vector2 size);
// A text that takes no touches.
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                        engine::Vector2 size, int fontSize);
// A label that shows a key's text in the player's language (and follows a change of language).
engine::ui::Text& LocalizedLabel(engine::GameObject& parent, const std::string& name, const std::string& key,
                                 engine::Vector2 position, engine::Vector2 size, int fontSize);
// A button drawn by an image of its own.
engine::ui::Button& MakeButton(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                               engine::Vector2 size);

// A window object over the whole parent with its content; a fading screen's content has its group.
template <typename T>
T& Window(engine::GameObject& parent, const std::string& name, bool fades) {
    engine::GameObject& object = parent.CreateChild(name);
    engine::ui::RectTransform::Of(object).StretchToParent();
    auto& window = object.AddComponent<T>();
    window.id = name;
    engine::GameObject& content = object.CreateChild("Content");
    engine::ui::RectTransform::Of(content).StretchToParent();
    window.content = &content;
    if constexpr (requires { window.contentCanvasGroup; }) {
        if (fades) window.contentCanvasGroup = &content.AddComponent<engine::ui::CanvasGroup>();
    }
    return window;
}

// A popup over the whole parent, its content a dimmed backdrop with a panel of the given size.
template <typename T>
T& Popup(engine::GameObject& parent, const std::string& name, engine::Vector2 panelSize,
         engine::GameObject*& panel) {
    auto& popup = Window<T>(parent, name, false);
    engine::GameObject& content = *popup.content;
    content.AddComponent<engine::ui::Image>().SetColor({0, 0, 0, 0.6f});
    panel = &content.CreateChild("Panel");
    Place(*panel, {0, 0}, panelSize);
    panel->AddComponent<engine::ui::Image>().SetColor({0.12f, 0.12f, 0.14f, 1});
    return popup;
}

// The currency icons every window shows.
engine::ui::SpriteHandle MoneyIcon();
engine::ui::SpriteHandle GoldIcon();

// A click whose action fails is logged; the interface goes on.
template <typename F>
void Bind(engine::ui::Button& button, const char* what, F action) {
    button.onClick.AddListener([what, action] {
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string(what) + " : " + e.what());
        }
    });
}

// A click that calls a component's method, with the given arguments, for as long as the
// component lives; a failure is logged under `what` ("Class.Method" by the game's convention).
template <typename T, typename C, typename R, typename... Params, typename... Args>
requires std::is_base_of_v<T, C> && std::is_invocable_v<R (T::*)(Params...), T*, const Args&...>
void BindClick(engine::ui::Button& button, std::string what, C& component, R (T::*method)(Params...),
               Args... args) {
    button.onClick.AddListener([what = std::move(what), self = engine::Ref<T>(&component), method, args...] {
        T* target = self.get();
        if (!target) return;
        try {
            (target->*method)(args...);
        } catch (const std::exception& e) {
            engine::Log::Error(what + " : " + e.what());
        }
    });
}

// The same, with a failure logged under the button's name.
template <typename T, typename C, typename R, typename... Params, typename... Args>
requires std::is_base_of_v<T, C> && std::is_invocable_v<R (T::*)(Params...), T*, const Args&...>
void BindClick(engine::ui::Button& button, C& component, R (T::*method)(Params...), Args... args) {
    BindClick(button, button.gameObject().name(), component, method, std::move(args)...);
}

}  // namespace SceneWidgets
