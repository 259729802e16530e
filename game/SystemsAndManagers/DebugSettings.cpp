/*
 * Reads the developer switches from the shared settings object and fills such an object from JSON.
 * The two static readers fetch the instance at each call and answer false when there is none.
 */
#include "SystemsAndManagers/DebugSettings.h"

bool DebugSettings::InGameConsole() {
    DebugSettings* settings = Instance();
    return settings && settings->inGameConsole;
}

bool DebugSettings::TestMode() {
    DebugSettings* settings = Instance();
    return settings && settings->testMode;
}

// Each key missing from the JSON takes the value of a freshly made object, not what the target
// held before: without "testCash" the result is 1000000, even if the target had another amount.
void from_json(const engine::Json& j, DebugSettings& settings) {
    const DebugSettings defaults;
    settings.inGameConsole = j.value("inGameConsole", defaults.inGameConsole);
    settings.testMode = j.value("testMode", defaults.testMode);
    settings.unlockAllParkingLevels = j.value("unlockAllParkingLevels", defaults.unlockAllParkingLevels);
    settings.unlockAllDriftLevels = j.value("unlockAllDriftLevels", defaults.unlockAllDriftLevels);
    settings.unlockAllCars = j.value("unlockAllCars", defaults.unlockAllCars);
    settings.tutorialCompleted = j.value("tutorialCompleted", defaults.tutorialCompleted);
    settings.setCash = j.value("setCash", defaults.setCash);
    settings.testCash = j.value("testCash", defaults.testCash);
    settings.setGold = j.value("setGold", defaults.setGold);
    settings.testGold = j.value("testGold", defaults.testGold);
    settings.setUserLevel = j.value("setUserLevel", defaults.setUserLevel);
    settings.testUserLevel = j.value("testUserLevel", defaults.testUserLevel);
}
