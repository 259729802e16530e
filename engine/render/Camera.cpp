#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// The run's cameras in the order they were made, so that finding the main one (asked every frame
// by the renderer, the flares and the icons) does not walk every component of the scene.
const RuntimeLocal<std::vector<Camera*>> cameras;
}  // namespace

Camera::Camera() {
    cameras->push_back(this);
}

Camera::~Camera() {
    if (!Runtime::Exists()) return;
    std::vector<Camera*>& all = cameras.get();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main() {
    for (Camera* camera : cameras.get())
        if (camera->enabled() && camera->gameObject().activeInHierarchy() &&
            camera->gameObject().CompareTag(kMainCameraTag))
            return camera;
    return nullptr;
}

int Camera::pixelWidth() const {
    return std::max(targetTexture_ ? targetTexture_->width() : Screen::width(), 1);
}

int Camera::pixelHeight() const {
    return std::max(targetTexture_ ? targetTexture_->height() : Screen::height(), 1);
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& eye = transform();
    const Vector3 local = eye.InverseTransformDirection(world - eye.position());
    const float halfHeight = std::tan(fieldOfView_ * 0.5f * kDegreesToRadians);
    // A point in the camera's own plane has no place on the screen; it lands at infinity's edge.
    const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    const float x = local.x / (depth * halfHeight * aspect());
    const float y = local.y / (depth * halfHeight);
    return {(x + 1) * 0.5f * static_cast<float>(pixelWidth()),
            (y + 1) * 0.5f * static_cast<float>(pixelHeight()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& eye = transform();
    const float halfHeight = std::tan(fieldOfView_ * 0.5f * kDegreesToRadians);
    const float x = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
    const float y = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
    const Vector3 local{x * halfHeight * aspect() * screen.z, y * halfHeight * screen.z, screen.z};
    return eye.position() + eye.TransformDirection(local);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_});
    return Ray(onNear, onNear - transform().position());
}

}  // namespace engine
