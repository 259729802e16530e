/*
 * Runs a change of scene behind the loading canvas. ChangeScene checks the target, raises
 * changing_, dresses the canvas for the current map and mode, and starts LoadAsynchronously. That
 * routine runs across two scene loads, so this object has to outlive both, and it lowers changing_
 * at its end; requests made before then are dropped.
 */
#include "Core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "Sound/BackgroundMusic.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/kits/TextCase.h"

namespace {
// Without a LanguageManager the labels read "NAN" and the change of scene goes on.
std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : std::string("NAN");
}
}  // namespace

int SceneLoader::PercentOf(float progress) {
    // A progress of 0.9 counts as complete: 0.45 gives 50, 0.3 gives 33, and 0.9 or more gives
    // 100.
    float clamped = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return static_cast<int>(std::nearbyint(clamped * 100.0f));
}

void SceneLoader::ChangeScene(const std::string& sceneName) {
    int index = engine::SceneManager::GetBuildIndexByName(sceneName);
    if (index < 0) throw std::invalid_argument("SceneLoader.ChangeScene: " + sceneName);
    ChangeScene(index);
}

void SceneLoader::ChangeScene(int sceneIndex) {
    // Checked before changing_ is raised, so a bad index throws without blocking later changes.
    if (engine::SceneManager::GetNameByBuildIndex(sceneIndex).empty())
        throw std::invalid_argument("SceneLoader.ChangeScene: " + std::to_string(sceneIndex));
    if (changing_) {
        engine::Log::Warning("SceneLoader.ChangeScene: a change of scene is already running; " +
                             std::to_string(sceneIndex) + " is ignored");
        return;
    }
    changing_ = true;
    SetUIElements();
    if (loadingCanvas) loadingCanvas->SetActive(true);
    StartRoutine(LoadAsynchronously(sceneIndex));
}

void SceneLoader::SetUIElements() {
    GameModeManager* modes = GameModeManager::Instance();
    if (!modes) return;
    // Stays null for a map outside the three cases, which leaves the map name as it was.
    const char* mapKey = nullptr;
    switch (modes->map) {
        case GameModeManager::Map::CITY:
            if (backgroundImage) backgroundImage->SetSprite(citySprite);
            if (varnholtLogo) varnholtLogo->SetColor(cityLogoColor);
            mapKey = "city";
            break;
        case GameModeManager::Map::MOUNTAIN:
            if (backgroundImage) backgroundImage->SetSprite(mountainSprite);
            if (varnholtLogo) varnholtLogo->SetColor(mountainLogoColor);
            mapKey = "mountain";
            break;
        case GameModeManager::Map::RACETRACK:
            if (backgroundImage) backgroundImage->SetSprite(racetrackSprite);
            if (varnholtLogo) varnholtLogo->SetColor(racetrackLogoColor);
            mapKey = "racetrack";
            break;
    }
    if (mapKey && mapNameText)
        mapNameText->SetText(Localized("map") + ": <color=#FFD700>" +
                             engine::kits::TextCase::ToUpper(Localized(mapKey)) + "</color>");
    if (gameModeText)
        gameModeText->SetText(Localized("gameMode") + ": <color=#FFD700>" +
                              engine::kits::TextCase::ToUpper(modes->GetModeString().value_or("")) +
                              "</color>");
}

engine::Routine SceneLoader::LoadAsynchronously(int sceneIndex) {
    // The music fades out first; its completion always runs.
    if (BackgroundMusic* music = BackgroundMusic::Instance()) {
        // The callback holds a reference to this local. It stays valid because the local lives in
        // the coroutine's frame and the loop below does not end until the callback has run.
        bool fading = true;
        music->FadeOut([&fading] { fading = false; });
        while (fading) co_await engine::NextFrame{};
    }

    const int loadingSceneIndex = engine::SceneManager::GetBuildIndexByName("LoadingScene");
    engine::SceneManager::LoadScene(loadingSceneIndex);
    SceneDeterminer::SetSceneType(SceneType::LoadingScene);
    // The loading scene need not be active when LoadScene returns, so its index is polled frame by
    // frame.
    while (engine::SceneManager::GetActiveScene().buildIndex() != loadingSceneIndex)
        co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    // The old scene's memory goes before the new one is loaded.
    co_await engine::Resources::UnloadUnusedAssets();

    // The least time in seconds from the start of the load to its end on screen. A load of 3
    // seconds leaves about 1.5 to wait, one of 6 leaves none. Unscaled time keeps the count going
    // whatever the time scale is.
    float remaining = 4.5f;
    auto load = engine::SceneManager::LoadSceneAsync(sceneIndex);
    while (load && !load->isDone()) {
        if (loadingText) {
            std::string percent = "%";
            percent += std::to_string(PercentOf(load->progress()));
            loadingText->SetText(std::move(percent));
        }
        co_await engine::NextFrame{};
        remaining -= engine::Time::unscaledDeltaTime();
    }
    // The loop ends as soon as the load is done, so the last text it wrote may be below 100.
    if (loadingText) loadingText->SetText("%100");
    // Development builds and the editor skip the rest of the wait.
    if (!engine::Application::isDevelopmentBuild() && !engine::Application::isEditor()) {
        while (remaining > 0) {
            co_await engine::NextFrame{};
            remaining -= engine::Time::unscaledDeltaTime();
        }
    }
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (loadingCanvas) loadingCanvas->SetActive(false);
    // Lowered last, so a new change is accepted only after this one has hidden the canvas.
    changing_ = false;
}
