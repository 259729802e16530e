#pragma once
// Every analytics event the game sends, spelled once: the senders and the tests both build names
// and parameter keys from here. Names made from a value join a fixed prefix and the value with
// "_"; level numbers count from 1; enumeration values go by their names.
#include <string>
#include <string_view>

namespace AnalyticsEvents {

namespace detail {
inline std::string Join(std::string_view prefix, std::string_view value, std::string_view suffix = {}) {
    std::string name(prefix);
    name += value;
    name += suffix;
    return name;
}
}  // namespace detail

// ---- Internal-error beacons: faults the game survives. They carry no parameter.

inline constexpr int NoAdService = 6;              // a rewarded video asked for without an ad service
inline constexpr int RewardedCoverMissing = 7;     // after a video: no dialog system (1) or loading area (2)
inline constexpr int RewardedCoverNotShown = 8;    // the loading cover could not be shown
inline constexpr int RewardedCoverNotHidden = 9;   // ... nor hidden
inline constexpr int MissionsDateUnreadable = 15;  // the daily missions' server date cannot be read
inline constexpr int RewardsDateUnreadable = 16;   // the daily rewards' server date cannot be read
inline constexpr int MissionListMissing = 36;      // the missions changed but the screen has no list
inline constexpr int MissionEntryMissing = 37;     // one entry of the mission list is missing
inline constexpr int SavedValueUnreadable = 39;    // a saved text, integer or flag cannot be converted
inline constexpr int SavedDecimalUnreadable = 40;  // a saved decimal number cannot be converted

// "game_debug_error_6".
inline std::string DebugError(int number) {
    return "game_debug_error_" + std::to_string(number);
}
// "game_debug_error_7 1": the number, a blank and a digit (the blank is sent as "_").
inline std::string DebugError(int number, int digit) {
    return DebugError(number) + " " + std::to_string(digit);
}
// "game_debug_error_39" followed directly by the offending stored text.
inline std::string DebugError(int number, std::string_view storedText) {
    return detail::Join(DebugError(number), storedText);
}

// ---- Windows.

inline constexpr const char* ShowWindow = "ShowWindow";
inline constexpr const char* Name = "Name";  // the window's id

// ---- Currencies: "AddCurrency_Money", "SubstractCurrency_Gold" with the new balance.

inline constexpr const char* NewBalance = "New Balance";
inline std::string AddCurrency(std::string_view currency) {
    return detail::Join("AddCurrency_", currency);
}
inline std::string SubstractCurrency(std::string_view currency) {
    return detail::Join("SubstractCurrency_", currency);
}

// ---- The save system.

inline constexpr const char* Exception = "Exception";  // the failure's text
inline constexpr const char* NewDataIsResettedBecauseOfException0 = "NewDataIsResettedBecauseOfException0";
inline constexpr const char* NewDataIsResettedBecauseOfException0WithException =
    "NewDataIsResettedBecauseOfException0WithException";
// The flag says whether the data was plain text from the web server.
inline std::string NewDataIsResettedBecauseOfException1(bool plainText) {
    return detail::Join("NewDataIsResettedBecauseOfException1_", plainText ? "True" : "False");
}
inline std::string NewDataIsResettedBecauseOfException1WithException(bool plainText) {
    return detail::Join("NewDataIsResettedBecauseOfException1WithException_", plainText ? "True" : "False");
}
// A background task of the save system was cancelled or failed.
inline std::string TaskError(int taskNumber) {
    return "TaskError_" + std::to_string(taskNumber);
}

// ---- Tutorials.

inline constexpr const char* FirstControlChoice_SteeringWheel = "FirstControlChoice_SteeringWheel";
inline constexpr const char* FirstControlChoice_Arrows = "FirstControlChoice_Arrows";
inline constexpr const char* FirstControlChoice_Tilting = "FirstControlChoice_Tilting";
inline constexpr const char* FirstGasPedalChoice_Normal = "FirstGasPedalChoice_Normal";
inline constexpr const char* FirstGasPedalChoice_Gradual = "FirstGasPedalChoice_Gradual";
inline constexpr const char* MainTutorial_Started = "MainTutorial_Started";
inline constexpr const char* MainTutorial_Completed = "MainTutorial_Completed";

// ---- Player level and doubled rewards.

inline constexpr const char* UserLevelUpNew = "UserLevelUpNew";
inline constexpr const char* NewLevel = "NewLevel";
inline constexpr const char* DoubleReward_LevelUp = "DoubleReward_LevelUp";
inline constexpr const char* DoubleReward_DailyRewards = "DoubleReward_DailyRewards";
inline constexpr const char* DoubleReward_LevelFinish = "DoubleReward_LevelFinish";
// Doubled through the in-game double-reward button: "DoubleReward_LevelFinish_PARKING".
inline std::string DoubleRewardLevelFinish(std::string_view gameMode) {
    return detail::Join("DoubleReward_LevelFinish_", gameMode);
}

// ---- Parking and drift levels, with the level number as the parameter.

inline constexpr const char* StartedLevel = "StartedLevel";
inline constexpr const char* CompletedLevel = "CompletedLevel";
inline constexpr const char* FailedLevel = "FailedLevel";
inline constexpr const char* ParkingLevelStarted = "ParkingLevelStarted";
inline constexpr const char* ParkingLevelCompleted = "ParkingLevelCompleted";
inline constexpr const char* ParkingLevelFailed = "ParkingLevelFailed";
inline constexpr const char* DriftLevelStarted = "DriftLevelStarted";
inline constexpr const char* DriftLevelCompleted = "DriftLevelCompleted";
inline constexpr const char* DriftLevelFailed = "DriftLevelFailed";
inline std::string SkipLevelParking(int levelNumber) {
    return "SkipLevel_Parking_" + std::to_string(levelNumber);
}
inline std::string SkipLevelDrift(int levelNumber) {
    return "SkipLevel_Drift_" + std::to_string(levelNumber);
}
inline std::string ContinueFreeParking(int levelNumber) {
    return "ContinueFree_Parking_" + std::to_string(levelNumber);
}
inline std::string ContinueFreeDrift(int levelNumber) {
    return "ContinueFree_Drift_" + std::to_string(levelNumber);
}

// ---- Free drive, with the event kind ("TimeEvent", "ParkourEvent", ...) as the parameter.

inline constexpr const char* FreeDriveEventStarted = "FreeDriveEventStarted";
inline constexpr const char* StartedEvent = "StartedEvent";
inline constexpr const char* FreeDriveEventCompleted = "FreeDriveEventCompleted";
inline constexpr const char* CompletedEvent = "CompletedEvent";
inline constexpr const char* FreeDriveEventFailed = "FreeDriveEventFailed";
inline constexpr const char* FailedEvent = "failedEvent";
// n is the speed the camera asked for.
inline std::string SpeedCheckCompleted(int requiredSpeed) {
    return "SpeedCheck_" + std::to_string(requiredSpeed) + "_Completed";
}
inline std::string SpeedCheckFailed(int requiredSpeed) {
    return "SpeedCheck_" + std::to_string(requiredSpeed) + "_Failed";
}
inline constexpr const char* MysteryReward_City_Collected = "MysteryReward_City_Collected";
inline constexpr const char* MysteryReward_Mountain_Collected = "MysteryReward_Mountain_Collected";

// ---- Menus, garage and tuning.

inline constexpr const char* SelectModeFromMainMenu = "SelectModeFromMainMenu";
inline constexpr const char* Mode = "Mode";  // "PARKING", "DRIFT", "FREEDRIVE" or "MULTIPLAYER"
inline std::string PurchaseCar(std::string_view carId) {
    return detail::Join("Purchase_Car_", carId);
}
inline std::string CustomizationWheelPurchased(std::string_view carId, std::string_view wheelName) {
    return detail::Join(detail::Join("Customization_", carId, "_Wheel_"), wheelName, "_Purchased");
}
inline std::string CustomizationSpoilerPurchased(std::string_view carId, std::string_view spoilerName) {
    return detail::Join(detail::Join("Customization_", carId, "_Spoiler_"), spoilerName, "_Purchased");
}
inline std::string CustomizationDrivetrainPurchased(std::string_view carId, std::string_view drivetrainType) {
    return detail::Join(detail::Join("Customization_", carId, "_Drivetrain_"), drivetrainType, "_Purchased");
}
// "FreeRewards_WatchAD", "FreeRewards_Instagram", ...
inline std::string FreeRewards(std::string_view rewardType) {
    return detail::Join("FreeRewards_", rewardType);
}

}  // namespace AnalyticsEvents
