/*
 * Plays the splash animation, then prepares the player's data before the main menu. Awake returns
 * to the startup scene if the Initializer has not run. Otherwise Start plays the fades, and their
 * completion starts LoadSceneIE, which loads the login and local data, the language and the remote
 * configuration in turn.
 */
#include "Core/SplashScreenManager.h"

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DefaultSettings.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

void SplashScreenManager::Awake() {
    engine::Time::SetTimeScale(1);
    if (!Initializer::Initialized) {
        engine::SceneManager::LoadScene(GameScenes::Startup);
        engine::Destroy(&gameObject());
        return;
    }
    SceneDeterminer::SetSceneType(SceneType::Splash);
}

void SplashScreenManager::Start() {
    // Awake has already asked for the startup scene in this case; the check keeps the animation
    // and the loading behind it from starting.
    if (!Initializer::Initialized) return;
    using namespace engine::tween;
    // With both images set, the sequence takes 2 + 1 + 0.3 = 3.3 seconds.
    auto sequence = Sequence::Create();
    if (logoImage) sequence.Append(Fade(*logoImage, 1.0f, 2.0f).SetEase(Ease::InOutQuad));
    sequence.AppendInterval(1.0f);
    if (loadingImage) sequence.Append(Fade(*loadingImage, 1.0f, 0.3f).SetEase(Ease::InOutQuad));
    engine::Ref<SplashScreenManager> self(this);
    sequence.OnComplete([self] {
        // The component may be gone when the sequence completes, so the reference is tested before
        // use.
        if (self) self->StartRoutine(self->LoadSceneIE());
    });
    sequence.SetTarget(*this);
}

engine::Routine SplashScreenManager::LoadSceneIE() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    SaveSystem* save = SaveSystem::Instance();
    // Cleared before the call, so a callback that runs at once is not overwritten and the wait
    // below can end.
    isInitializedLoginInfo = false;
    save->AsyncLoadLoginInfo([this] { isInitializedLoginInfo = true; });
    while (!isInitializedLoginInfo) co_await engine::NextFrame{};

    // A login file that could not be read counts as no login: the player starts as a new one.
    if (save->loginInfo && save->loginInfo->loginMethod != LoginInfo::LoginMethod::None) {
        isInitializedLocalData = false;
        save->AsyncLoadDataFromLocal([this] { isInitializedLocalData = true; });
        while (!isInitializedLocalData) co_await engine::NextFrame{};
        // Needs the local data, so it runs after that wait and only for a player with a login.
        SaveSystemExtensions::UpgradeOldOwnCarsData();
    }

    LanguageManager::Instance()->Init();

    RemoteConfigManager* config = RemoteConfigManager::Instance();
    config->GetConfigs();
    while (!config->isLoaded) {
        co_await engine::NextFrame{};
        // A failed fetch ends the wait too, so the player still reaches the main menu.
        if (config->isError) break;
    }

    DailyMissionsManager::Instance()->CheckInternetAndDate();
    DefaultSettings::Instance()->SetPlayerDefaultData();
    engine::SceneManager::LoadSceneAsync(GameScenes::MainMenu);
}
