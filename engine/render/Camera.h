#pragma once
// A camera of the scene. Nothing is drawn headless; the camera keeps what a renderer would read.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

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

    // The picture's size in pixels: the target texture's, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // The perspective the window draws with: the camera looks along its +z with its +y up. Screen
    // points are pixels from the lower left of the picture; their z is the depth in metres along the
    // camera's view axis.
    // Where a world point lands on the screen, with its depth (negative behind the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at the screen point's place, `screen.z` metres in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;

private:
    std::shared_ptr<RenderTexture> targetTexture_;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float fieldOfView_ = 60.0f;
};

}  // namespace engine
