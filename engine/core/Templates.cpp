/*
 * Builds game objects from factories that the current runtime keeps by path. Both Instantiate
 * forms end in Build, which picks the scene, calls the factory and then places the result.
 * Position and rotation travel as pointers, where null leaves what the factory set.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct TemplateRegistry : Facility {
    std::map<std::string, TemplateFactory> factories;
};

std::map<std::string, TemplateFactory>& Registry() {
    return Runtime::Current().Get<TemplateRegistry>().factories;
}

GameObject* Build(const std::string& path, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("Templates.Instantiate: no template at " + path);
        return nullptr;
    }
    Scene& scene = parent ? parent->gameObject().scene() : SceneManager::GetActiveScene();
    GameObject* built = nullptr;
    {
        // Lasts until the end of this block, so components wake with their parent and pose already
        // in place.
        DeferAwake defer;
        built = &it->second(scene);
        // The parent comes first because the two setters below turn world values into its space:
        // under an unrotated, unscaled parent at x = 10, a position of x = 12 is stored as 2.
        if (parent) built->transform().SetParent(parent, false);
        if (position) built->transform().SetPosition(*position);
        if (rotation) built->transform().SetRotation(*rotation);
    }
    return built;
}
}  // namespace

void Templates::AddTo(Runtime& runtime) {
    runtime.Add<TemplateRegistry>();
}

void Templates::Register(const std::string& path, TemplateFactory factory) {
    Registry()[path] = std::move(factory);
}
bool Templates::Has(const std::string& path) {
    return Registry().count(path) > 0;
}
void Templates::Clear() {
    Registry().clear();
}

GameObject* Templates::Instantiate(const std::string& path, Transform* parent) {
    return Build(path, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(const std::string& path, Vector3 position, Quaternion rotation,
                                   Transform* parent) {
    return Build(path, parent, &position, &rotation);
}

}  // namespace engine
