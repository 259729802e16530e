#pragma once
#include <string>

#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "engine/core/Json.h"

// Developer switches (data asset "DebugSettings"): keep the in-game console, and the test values
// that the first-run data step writes at every call while the test mode is on.
class DebugSettings : public ScriptableObjectSingletonComponent<DebugSettings> {
public:
    static inline const std::string AssetName = "DebugSettings";
    static inline const std::string AssetPath = "Assets/Prefabs/Resources/DebugSettings.asset";

    bool inGameConsole = false;
    bool testMode = false;
    bool unlockAllParkingLevels = false;
    bool unlockAllDriftLevels = false;
    bool unlockAllCars = false;
    bool tutorialCompleted = false;
    bool setCash = false;
    int testCash = 1000000;
    bool setGold = false;
    int testGold = 1000000;
    bool setUserLevel = false;
    int testUserLevel = 50;

    // False when the asset is missing (its load is tried again at the next read).
    static bool InGameConsole();
    static bool TestMode();
};

void from_json(const engine::Json& j, DebugSettings& settings);
