#pragma once
// A fresh engine for one test: its own runtime (so nothing of an earlier test is left) on a manual
// clock, a temporary data folder removed afterwards, empty preferences, and frame stepping. The
// worlds of a test program read the content folder's JSON files through one store of parsed files
// (read-only trees, see ParsedContent), so each is parsed once a program.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runtime/EngineRuntime.h"

namespace engine::testing {

class TestWorld {
public:
    struct Options {
        // A folder to use in place of content/Resources.
        std::filesystem::path resources;
    };
    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    static constexpr float kFrame = 1.0f / 60.0f;
    // One frame that advances the real clock by dt seconds.
    void Step(float dt = kFrame);
    void RunFor(float seconds, float dt = kFrame);
    // Steps until pred holds or `seconds` of real (unscaled) time have passed; returns pred's last value.
    bool RunUntil(const std::function<bool()>& pred, float seconds, float dt = kFrame);

    // Loads a scene of the build list now, as at boot.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // The active scene (an empty one is made when nothing is loaded).
    Scene& scene() { return SceneManager::GetActiveScene(); }

    const std::filesystem::path& DataPath() const { return dataPath_; }
    EngineRuntime& runtime() { return *runtime_; }

    // The component T on the active object at a path ("Canvas/BackButton"); throws when missing.
    template <typename T>
    T& Find(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        if (!go) throw std::runtime_error("TestWorld.Find: no active object at " + path);
        T* c = go->GetComponent<T>();
        if (!c) throw std::runtime_error("TestWorld.Find: no " + TypeName<T>() + " on " + path);
        return *c;
    }

private:
    std::filesystem::path dataPath_;
    std::unique_ptr<EngineRuntime> runtime_;
};

}  // namespace engine::testing
