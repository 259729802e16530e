#pragma once
#include "engine/core/Scene.h"

// Removes the in-game debug console after every scene load unless the debug settings keep it, so
// that players never see it.
class InGameConsoleSwitch {
public:
    // Runs once when the application loads, before the first scene; registers OnSceneLoaded at
    // most once, and not at all while the debug settings keep the console.
    static void Initialize();
    // Destroys the scene object of the debug console, wherever it is (inactive objects included).
    static void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
};
