/*
 * Loads the scenes named by the child objects and keeps child list, handle list and active scene
 * in step by index. Start takes the children and launches LoadScenes, which runs across frames and
 * picks the child of the scene already active; Update watches for a child switched on by other
 * code and treats that as the request to change scene. The handles in `scenes` exist once loading
 * is through, so a switch made earlier moves the children but not the active scene.
 */
#include "MainMenu/MultiScenePRO.h"

#include <algorithm>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void MultiScenePRO::Start() {
    ShowLoading(false);
    currentIndex = -1;
    childs.clear();
    for (engine::Transform* child : transform().children()) childs.emplace_back(&child->gameObject());
    StartRoutine(LoadScenes());
}

void MultiScenePRO::ShowLoading(bool loading) {
    if (garageButtonLoadingImage) garageButtonLoadingImage->SetEnabled(loading);
    if (garageButton) garageButton->SetInteractable(!loading);
}

engine::Routine MultiScenePRO::LoadScenes() {
    using engine::SceneManager;
    ShowLoading(true);
    std::vector<std::string> loadedNames;
    for (engine::Scene* scene : SceneManager::AllScenes()) loadedNames.push_back(scene->name());
    // A copy, because the routine is suspended between frames and the list must not change under a
    // running loop.
    for (const auto& child : std::vector(childs)) {
        if (!child) continue;
        const std::string name = child->name();
        if (std::find(loadedNames.begin(), loadedNames.end(), name) != loadedNames.end()) continue;
        engine::AsyncOperationPtr load = SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        while (load && !load->isDone()) co_await engine::NextFrame{};
    }

    scenes.clear();
    for (const auto& child : childs) {
        engine::Scene* scene = child ? SceneManager::GetSceneByName(child->name()) : nullptr;
        scenes.push_back(scene ? scene->handle() : -1);
    }
    const std::string active = SceneManager::GetActiveScene().name();
    for (size_t i = 0; i < childs.size(); ++i)
        if (childs[i] && childs[i]->name() == active) {
            currentIndex = static_cast<int>(i);
            OpenIndex(currentIndex);
            break;
        }
    loaded_ = true;
    ShowLoading(false);
}

void MultiScenePRO::Update() {
    for (size_t i = 0; i < childs.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!childs[i] || !childs[i]->activeSelf() || index == currentIndex) continue;
        const int old = currentIndex;
        currentIndex = index;
        // OpenIndex switches off the other children before the loop goes on, so one pass makes one
        // change: with child 0 current and 1 and 2 both switched on, 1 wins.
        OpenIndex(index);
        OpenScene(index, old);
    }
    // Unscaled time keeps the spinner turning at time scale 0; -300 degrees a second is a full
    // turn in 1.2 s.
    if (garageButtonLoadingImage && garageButtonLoadingImage->enabled() && garageButtonLoadingRectTransform)
        garageButtonLoadingRectTransform->transform().Rotate(
            {0, 0, kSpinnerDegreesPerSecond * engine::Time::unscaledDeltaTime()});
}

void MultiScenePRO::OpenIndex(int index) {
    for (size_t i = 0; i < childs.size(); ++i)
        if (childs[i]) childs[i]->SetActive(static_cast<int>(i) == index);
}

void MultiScenePRO::OpenScene(int sceneIndex, int oldSceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(scenes.size())) {
        engine::Log::Error("MultiScenePRO.OpenScene : " + std::to_string(sceneIndex) + " : " +
                           std::to_string(scenes.size()) + " : " + std::to_string(currentIndex) + " : " +
                           std::to_string(oldSceneIndex));
        return;
    }
    const int handle = scenes[static_cast<size_t>(sceneIndex)];
    // A handle that no loaded scene has leaves the active scene as it is, without a log entry.
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        if (scene->handle() == handle) {
            engine::SceneManager::SetActiveScene(*scene);
            return;
        }
}
