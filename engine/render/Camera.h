#pragma once
// A camera of the scene. Nothing is drawn headless; the camera keeps what a renderer would read.
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera on an active object tagged "MainCamera"; none when there is none.
    static Camera* main();

    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float value) { nearClipPlane_ = value; }
    // How far the camera sees, in metres.
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float value) { farClipPlane_ = value; }
    // Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float value) { fieldOfView_ = value; }

private:
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float fieldOfView_ = 60.0f;
};

}  // namespace engine
