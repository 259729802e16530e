#pragma once
// The build list of scenes and the loaded scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticEvent.h"

namespace engine {

class Runtime;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // Adds a scene to the build list (replacing one of the same name or index).
    static void Register(const std::string& name, int buildIndex, SceneBuilder builder);
    static void ClearBuildList();
    static int sceneCountInBuildSettings();
    // Build index of a scene name (or of a path ending in "/name" or "name.unity"), -1 when unknown.
    static int GetBuildIndexByName(const std::string& nameOrPath);
    static std::string GetNameByBuildIndex(int buildIndex);

    // Loads at the end of the current frame. An unknown scene is logged and nothing loads.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Progress rises to 0.9 over the next frames; with allowSceneActivation the scene then activates.
    // Returns none for an unknown scene.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    static AsyncOperationPtr UnloadSceneAsync(Scene& scene);

    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();  // loaded scenes, the persistent scene excluded
    static Scene& GetSceneAt(int index);
    // The scene of objects that survive scene changes.
    static Scene& DontDestroyOnLoadScene();
    // Every loaded scene, the persistent one last.
    static std::vector<Scene*> AllScenes();

    static StaticEvent<Scene&, LoadSceneMode> sceneLoaded;
    static StaticEvent<Scene&> sceneUnloaded;
    static StaticEvent<Scene&, Scene&> activeSceneChanged;

    // Runs the loads and unloads that are due; called at the end of each frame.
    static void ProcessPending();
    // Whether loads are waiting for the end of the frame.
    static bool HasPending();
    // Destroys every scene and object; the build list stays.
    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine
