#pragma once
// A camera of the scene. Nothing is drawn headless; the camera keeps what a renderer would read.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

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

    // The picture the camera draws into; none draws to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> value) { targetTexture_ = std::move(value); }

private:
    std::shared_ptr<RenderTexture> targetTexture_;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float fieldOfView_ = 60.0f;
};

}  // namespace engine
