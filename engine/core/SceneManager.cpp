/*
 * Keeps the build list and the loaded scenes of the current runtime, and turns load and unload
 * requests into queue entries. Nothing is loaded or unloaded at the moment of the request:
 * ProcessPending drains the queues, unloads before loads, and reports through the operation
 * objects and the static events. A separate persistent scene stays outside the loaded list, so
 * ordinary loads and unloads pass it by.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {

StaticEvent<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
StaticEvent<Scene&> SceneManager::sceneUnloaded;
StaticEvent<Scene&, Scene&> SceneManager::activeSceneChanged;

namespace {
struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};

struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
    AsyncOperationPtr op;  // none for a synchronous load
};

struct PendingUnload {
    Scene* scene;
    AsyncOperationPtr op;
};

// Owned by the runtime, so each run starts with an empty build list, no scenes and handle 1.
struct SceneState : Facility {
    std::map<int, BuildEntry> buildList;
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes in load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    int nextHandle = 1;
};
SceneState& S() {
    return Runtime::Current().Get<SceneState>();
}

// Makes sure there is an active scene: the first loaded one, or a new empty "Untitled" with build
// index -1 when nothing is loaded.
Scene& EnsureDefaultScene() {
    auto& s = S();
    if (!s.active) {
        if (s.scenes.empty()) s.scenes.push_back(std::make_unique<Scene>("Untitled", -1, s.nextHandle++));
        s.active = s.scenes.front().get();
    }
    return *s.active;
}

void UnloadNow(Scene* scene) {
    auto& s = S();
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == scene; });
    // A pointer not in the list is ignored, and until this point it is only compared, not
    // dereferenced.
    if (it == s.scenes.end()) return;
    scene->SetLoaded(false);
    World::DestroySceneObjects(*scene);
    // Taken out of the list but kept alive to the end of the function, so sceneUnloaded listeners
    // get a valid scene that lookups no longer return.
    std::unique_ptr<Scene> owned = std::move(*it);
    s.scenes.erase(it);
    if (s.active == scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
    SceneManager::sceneUnloaded.Invoke(*owned);
}

// Runs one load at once. An index removed from the build list since the request is skipped
// silently.
void LoadNow(int buildIndex, LoadSceneMode mode) {
    auto& s = S();
    auto entry = s.buildList.find(buildIndex);
    if (entry == s.buildList.end()) return;
    // Single mode empties the list from the newest scene back before the new one is added; the
    // persistent scene is not in this list and survives.
    if (mode == LoadSceneMode::Single) {
        while (!s.scenes.empty()) UnloadNow(s.scenes.back().get());
    }
    // Listed before its builder runs, so the builder can already find the scene by name or index.
    s.scenes.push_back(std::make_unique<Scene>(entry->second.name, buildIndex, s.nextHandle++));
    Scene* scene = s.scenes.back().get();
    Scene* previous = s.active;
    if (mode == LoadSceneMode::Single || !s.active) s.active = scene;
    {
        // The guard's scope covers only the builder and ends before sceneLoaded is raised.
        DeferAwake defer;
        try {
            // A builder that throws a std::exception is logged; the scene stays loaded with
            // whatever was created so far, and sceneLoaded still follows.
            if (entry->second.builder) entry->second.builder(*scene);
        } catch (const std::exception& e) {
            Log::Exception("SceneManager: building scene " + scene->name() + " failed: " + e.what());
        }
    }
    if (s.active == scene && previous != scene && previous)
        SceneManager::activeSceneChanged.Invoke(*previous, *scene);
    Log::Info("SceneManager: loaded scene \"" + scene->name() + "\" (build index " +
              std::to_string(buildIndex) + ")");
    SceneManager::sceneLoaded.Invoke(*scene, mode);
}

int CheckIndex(int buildIndex) {
    if (S().buildList.count(buildIndex)) return buildIndex;
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings");
    return -1;
}
}  // namespace

void SceneManager::AddTo(Runtime& runtime) {
    runtime.Add<SceneState>();
}

void SceneManager::Register(const std::string& name, int buildIndex, SceneBuilder builder) {
    auto& list = S().buildList;
    // Drops older entries of the same name, so a name maps to one index: registering "Menu" at 0
    // and then at 2 leaves only 2. An entry already at the new index is replaced.
    for (auto it = list.begin(); it != list.end();)
        it = it->second.name == name ? list.erase(it) : std::next(it);
    list[buildIndex] = {name, std::move(builder)};
}

void SceneManager::ClearBuildList() {
    S().buildList.clear();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().buildList.size());
}

int SceneManager::GetBuildIndexByName(const std::string& nameOrPath) {
    std::string name = nameOrPath;
    // Reduces a path to a bare name: "Scenes/Menu.unity" becomes "Menu.unity", then "Menu". A name
    // that is just ".unity" is kept, since stripping it would leave nothing.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".unity") == 0) name.resize(name.size() - 6);
    for (auto& [index, entry] : S().buildList)
        if (entry.name == name) return index;
    return -1;
}

std::string SceneManager::GetNameByBuildIndex(int buildIndex) {
    auto it = S().buildList.find(buildIndex);
    return it == S().buildList.end() ? std::string() : it->second.name;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    LoadScene(index, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (CheckIndex(buildIndex) < 0) return;
    // The null operation marks a synchronous load, which still waits for ProcessPending, so the
    // calling scene is intact when this returns.
    S().loads.push_back({buildIndex, mode, nullptr});
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    // Callers get null for an unknown index and must test for it before using the operation.
    if (CheckIndex(buildIndex) < 0) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    S().loads.push_back({buildIndex, mode, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) return nullptr;
    return UnloadSceneAsync(*scene);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    // Only the address is queued; ProcessPending checks that the scene is still loaded before
    // touching it.
    S().unloads.push_back({&scene, op});
    return op;
}

Scene& SceneManager::GetActiveScene() {
    return EnsureDefaultScene();
}

// Accepts only scenes in the loaded list, so the persistent scene gives false. The new scene is
// already active when listeners run.
bool SceneManager::SetActiveScene(Scene& scene) {
    auto& s = S();
    for (auto& p : s.scenes)
        if (p.get() == &scene) {
            Scene* previous = s.active;
            s.active = &scene;
            if (previous && previous != &scene) activeSceneChanged.Invoke(*previous, scene);
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& p : S().scenes)
        if (p->name() == name) return p.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& p : S().scenes)
        if (p->buildIndex() == buildIndex) return p.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().scenes.size());
}

Scene& SceneManager::GetSceneAt(int index) {
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge value in the
    // cast and throws too.
    return *S().scenes.at(static_cast<size_t>(index));
}

Scene& SceneManager::DontDestroyOnLoadScene() {
    auto& s = S();
    // Made at first use and kept out of the loaded list, so sceneCount() and the lookups by name
    // or index do not see it, while AllScenes() lists it last.
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, s.nextHandle++);
    return *s.persistent;
}

std::vector<Scene*> SceneManager::AllScenes() {
    std::vector<Scene*> out;
    for (auto& p : S().scenes) out.push_back(p.get());
    if (S().persistent) out.push_back(S().persistent.get());
    return out;
}

bool SceneManager::HasPending() {
    return !S().loads.empty() || !S().unloads.empty();
}

void SceneManager::ProcessPending() {
    auto& s = S();
    // Unloads first.
    auto unloads = std::move(s.unloads);
    // The queue is moved to a local first, because callbacks during an unload may queue more
    // requests; those wait for the next call.
    s.unloads.clear();
    for (auto& u : unloads) {
        // A scene requested twice is gone by the second entry, which then only completes its
        // operation.
        bool loaded =
            std::any_of(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == u.scene; });
        if (loaded) UnloadNow(u.scene);
        u.op->Complete();
    }
    // Loads in request order; an asynchronous load waits at 0.9 until it may activate, holding back
    // the loads queued after it.
    auto loads = std::move(s.loads);
    s.loads.clear();
    size_t i = 0;
    for (; i < loads.size(); ++i) {
        auto& l = loads[i];
        if (l.op) {
            // An operation starting at 0 shows 0.3, 0.6 and 0.9 over three calls and can load on
            // the fourth at the earliest. Each break leaves i on this entry, so it and those
            // behind it are kept.
            if (l.op->progress() < 0.9f) {
                l.op->SetProgress(std::min(0.9f, l.op->progress() + 0.3f));
                break;
            }
            if (!l.op->allowSceneActivation) break;
        }
        LoadNow(l.buildIndex, l.mode);
        if (l.op) l.op->Complete();
    }
    // Keep what did not run, ahead of anything queued meanwhile.
    std::vector<PendingLoad> rest(loads.begin() + static_cast<long>(i), loads.end());
    // Requests made by builders or listeners during the loop landed in s.loads and go behind the
    // held ones, which preserves request order.
    rest.insert(rest.end(), s.loads.begin(), s.loads.end());
    s.loads = std::move(rest);
}

// Empties everything for the runtime's teardown without raising scene events. Loaded scenes go
// newest first and the persistent scene last.
void SceneManager::Reset() {
    auto& s = S();
    s.loads.clear();
    s.unloads.clear();
    while (!s.scenes.empty()) {
        std::unique_ptr<Scene> owned = std::move(s.scenes.back());
        s.scenes.pop_back();
        owned->SetLoaded(false);
        World::DestroySceneObjects(*owned);
    }
    if (s.persistent) {
        World::DestroySceneObjects(*s.persistent);
        s.persistent.reset();
    }
    s.active = nullptr;
}

}  // namespace engine
