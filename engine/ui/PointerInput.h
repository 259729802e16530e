#pragma once
// What the player's pointers do in this frame: the fingers on the screen and the mouse. It sits on
// the event system's object; the platform's front end (or a test) writes it before the frame's
// updates, and components that read raw touches or mouse motion take it from there.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class PointerInput : public Component {
public:
    struct Touch {
        int fingerId = 0;
        // Screen pixels.
        Vector2 position;
        // Movement since the finger's last report, in pixels.
        Vector2 deltaPosition;
        // Seconds since the finger's last report.
        float deltaTime = 0;
    };

    // The fingers on the screen now.
    std::vector<Touch> touches;
    // The mouse's movement in this frame, in the platform's axis units.
    Vector2 mouseDelta;

    int touchCount() const { return static_cast<int>(touches.size()); }
    // Mouse buttons: 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    void SetMouseButton(int button, bool held);
    // "Mouse X" and "Mouse Y": the mouse's movement in this frame; 0 for any other axis.
    float GetAxis(const std::string& axisName) const;

    // The pointer input on the current event system's object; none when there is none.
    static PointerInput* current();

private:
    std::array<bool, 3> buttons_{};
};

}  // namespace engine::ui
