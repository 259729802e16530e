#pragma once
#include <functional>
#include <string>

// What the daily missions and the daily rewards ask of the save system's login and saving, of the
// save operations in the game's terms and of the main-menu tutorial. Each hook answers from the
// real class (tests replace single hooks); an unset hook answers as a game without it would.
class DailySystemsHooks {
public:
    // SaveSystem.logined.
    static inline std::function<bool()> logined;
    // The number of SaveSystem.loginInfo.loginMethod: None 0, PlayGames 1, GameCenter 2, Guest 3.
    static inline std::function<int()> loginMethod;
    // SaveSystem.AsyncSave without a completion action.
    static inline std::function<void()> asyncSave;
    // SaveSystem.AsyncSaveLocal without a completion action, not forced.
    static inline std::function<void()> asyncSaveLocal;
    // SaveSystemExtensions.UnlockCar on the player's cars.
    static inline std::function<void(const std::string& carId)> unlockCar;
    // MainMenuTutorialManager.isTutorialActive.
    static inline std::function<bool()> isTutorialActive;

    static bool Logined() { return logined && logined(); }
    static int LoginMethod() { return loginMethod ? loginMethod() : 0; }
    static bool HasLoginMethod() { return LoginMethod() != 0; }
    static void AsyncSave() {
        if (asyncSave) asyncSave();
    }
    static void AsyncSaveLocal() {
        if (asyncSaveLocal) asyncSaveLocal();
    }
    static void UnlockCar(const std::string& carId) {
        if (unlockCar) unlockCar(carId);
    }
    static bool IsTutorialActive() { return isTutorialActive && isTutorialActive(); }

    // Started through the start-up scene, a save system exists, logged in with a login method:
    // only then is the player's daily state written.
    static bool CanWritePlayerState();

    static void Reset();
};
