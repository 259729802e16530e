/*
 * Holds a scene's identity, its loaded flag and the list that owns its objects; World,
 * SceneManager and GameObject work on that list directly as friends.
 */
#pragma once
// A loaded scene: it owns its game objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    void SetLoaded(bool value) { loaded_ = value; }

    // Creates a root object in this scene.
    GameObject& CreateObject(const std::string& name);
    // Walks every object and builds a new vector on each call, and rootCount() pays the same
    // price.
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

private:
    friend class World;
    friend class SceneManager;
    friend class GameObject;
    std::string name_;
    // -1 for scenes that come from no build list entry, such as the default scene.
    int buildIndex_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine
