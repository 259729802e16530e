#pragma once
#include <functional>
#include <string>

#include "engine/core/RuntimeLocal.h"

// What the daily missions and the daily rewards ask of the save system's login and saving, of the
// save operations in the game's terms and of the main-menu tutorial. Each hook answers from the
// real class unless a test set it.
class DailySystemsHooks {
public:
    // SaveSystem.logined.
    static inline engine::RuntimeLocal<std::function<bool()>> logined;
    // The number of SaveSystem.loginInfo.loginMethod: None 0, PlayGames 1, GameCenter 2, Guest 3.
    static inline engine::RuntimeLocal<std::function<int()>> loginMethod;
    // SaveSystem.AsyncSave without a completion action.
    static inline engine::RuntimeLocal<std::function<void()>> asyncSave;
    // SaveSystem.AsyncSaveLocal without a completion action, not forced.
    static inline engine::RuntimeLocal<std::function<void()>> asyncSaveLocal;
    // SaveSystemExtensions.UnlockCar on the player's cars.
    static inline engine::RuntimeLocal<std::function<void(const std::string& carId)>> unlockCar;
    // MainMenuTutorialManager.isTutorialActive.
    static inline engine::RuntimeLocal<std::function<bool()>> isTutorialActive;

    static bool Logined();
    static int LoginMethod();
    static bool HasLoginMethod() { return LoginMethod() != 0; }
    static void AsyncSave();
    static void AsyncSaveLocal();
    static void UnlockCar(const std::string& carId);
    static bool IsTutorialActive();

    // Started through the start-up scene, a save system exists, logged in with a login method:
    // only then is the player's daily state written.
    static bool CanWritePlayerState();

private:
    static bool OwnLogined();
    static int OwnLoginMethod();
};
