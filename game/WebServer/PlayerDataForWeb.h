#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Json.h"

// The player record as the web server returns it: ids, name and numbers, and for each list and
// section the JSON text last uploaded for it (empty: the server holds nothing for that field).
class PlayerDataForWeb {
public:
    std::optional<std::string> UserID;
    // The sign-in id the record belongs to; read but not used by the game.
    std::optional<std::string> AuthID;
    std::optional<std::string> Username;
    std::int32_t Gold = 0;
    std::int32_t Cash = 0;
    std::int32_t UserLevel = 0;
    std::optional<std::string> TestDriveCars;
    std::optional<std::string> AppVersionHistory;
    std::optional<std::string> Cars;
    std::optional<std::string> ExpData;
    std::optional<std::string> SettingsData;
    std::optional<std::string> TutorialData;
    std::optional<std::string> LevelSystemData;
    std::optional<std::string> DailySystemsData;
    std::optional<std::string> EventSystemData;
    std::optional<std::string> NetworkData;
    std::optional<std::string> OtherData;

    // Reads a JSON object by its keys; other keys are ignored, a missing key leaves a text absent and
    // a number at 0. Throws std::runtime_error when the value is no object or a field has the wrong
    // kind (a number that is no 32-bit whole number, a text that is no text).
    static PlayerDataForWeb FromJson(const engine::Json& json);
    // The record of a JSON text; none when the text is not such an object.
    static std::optional<PlayerDataForWeb> Read(const std::string& text);
};
