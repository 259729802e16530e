#pragma once
// Object templates: factories registered by resource path that build a game object.
#include <functional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class Runtime;

using TemplateFactory = std::function<GameObject&(Scene&)>;

class Templates {
public:
    static void Register(const std::string& path, TemplateFactory factory);
    static bool Has(const std::string& path);
    static void Clear();
    static void AddTo(Runtime& runtime);
    // Builds the template in the parent's scene (the active scene without a parent); its components
    // wake after the factory returns. None (and an error line) for an unknown path.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& path, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
};

inline GameObject* Instantiate(const std::string& path, Transform* parent = nullptr) {
    return Templates::Instantiate(path, parent);
}
inline GameObject* Instantiate(const std::string& path, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return Templates::Instantiate(path, position, rotation, parent);
}

}  // namespace engine
