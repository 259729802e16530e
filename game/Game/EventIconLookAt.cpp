#include "Game/EventIconLookAt.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void EventIconLookAt::Update() {
    if (!isSeen) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 d = transform().position() - camera->transform().position();
    if (std::abs(d.x) + std::abs(d.z) < 1e-4f) return;
    // Read from the camera's side: the text's forward points away from the camera.
    const float yaw = std::atan2(d.x, d.z) * 57.2957795f;
    transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}
