#pragma once
// The scene's interface event system: one switch that gates all interface input, and the element
// that has the input focus (the input field being typed into).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    // The event system that input goes through (the last one enabled).
    static EventSystem* current();
    // Whether interface input is accepted now: true without any event system in the world, and
    // otherwise only while the current one is active and enabled.
    static bool InputEnabled();

    static void AddTo(Runtime& runtime);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> selected_;
};

}  // namespace engine::ui
