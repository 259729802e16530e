#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* camera : FindObjectsOfType<Camera>())
        if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
    return nullptr;
}

}  // namespace engine
