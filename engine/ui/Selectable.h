#pragma once
// Base of the widgets a player acts on (Button, Toggle, Slider, InputField, Dropdown).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Image;

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // The graphic that shows the widget's state; usually the Image on the widget's object.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    // The target graphic when it is an Image, else the Image on the widget's object.
    Image* image() const;

    // The widget's own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;
    // A player's touch gets to the widget now: it is active and enabled, interactable, input is on
    // and nothing covers it (see GraphicRaycaster).
    bool IsReachable() const;

    // A player's finger held on the widget: PointerDown reaches it only when it IsReachable() and
    // returns whether it did; PointerUp ends a press. The widget counts as pressed only while it
    // stays active and enabled.
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;
    bool PointerDown();
    void PointerUp();
    bool isPressed() const { return pressed_ && isActiveAndEnabled(); }

    void Awake() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine::ui
