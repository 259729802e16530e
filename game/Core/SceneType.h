#pragma once
#include <string>

// The kind of the current scene; code asks for it instead of comparing scene names.
enum class SceneType : int {
    Initializer = 0,
    Splash = 1,
    MainMenu = 2,
    Game = 3,
    LoadingScene = 100,
};

// The value's name ("MainMenu"), or its number for a value outside the enumeration.
inline std::string SceneTypeName(SceneType type) {
    switch (type) {
        case SceneType::Initializer:
            return "Initializer";
        case SceneType::Splash:
            return "Splash";
        case SceneType::MainMenu:
            return "MainMenu";
        case SceneType::Game:
            return "Game";
        case SceneType::LoadingScene:
            return "LoadingScene";
    }
    return std::to_string(static_cast<int>(type));
}
