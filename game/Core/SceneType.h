#pragma once

// The kind of the current scene; code asks for it instead of comparing scene names.
enum class SceneType : int {
    Initializer = 0,
    Splash = 1,
    MainMenu = 2,
    Game = 3,
    LoadingScene = 100,
};
