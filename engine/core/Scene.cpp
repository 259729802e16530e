/*
 * Fills a scene's owning list, finds roots by their missing parent, and leaves the teardown of
 * objects to World.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, int handle)
    : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

// The body runs before objects_ is destroyed, so World still finds the list intact.
Scene::~Scene() {
    World::DestroySceneObjects(*this);
}

GameObject& Scene::CreateObject(const std::string& name) {
    // Held by pointer, so returned references survive the list's growth.
    objects_.push_back(std::make_unique<GameObject>(name, this));
    return *objects_.back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

}  // namespace engine
