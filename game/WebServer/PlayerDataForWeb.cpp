#include "WebServer/PlayerDataForWeb.h"

#include <limits>
#include <stdexcept>

namespace {

void ReadText(const engine::Json& json, const char* key, std::optional<std::string>& field) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return;
    if (!found->is_string()) throw std::runtime_error(std::string(key) + " is not a text: " + found->dump());
    field = found->get<std::string>();
}

void ReadNumber(const engine::Json& json, const char* key, std::int32_t& field) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return;
    if (!found->is_number_integer())
        throw std::runtime_error(std::string(key) + " is not a whole number: " + found->dump());
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error(std::string(key) + " is out of range: " + found->dump());
        field = static_cast<std::int32_t>(value);
        return;
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error(std::string(key) + " is out of range: " + found->dump());
    field = static_cast<std::int32_t>(value);
}

}  // namespace

PlayerDataForWeb PlayerDataForWeb::FromJson(const engine::Json& json) {
    if (!json.is_object())
        throw std::runtime_error("The player record is not an object: " + json.dump().substr(0, 64));
    PlayerDataForWeb record;
    ReadText(json, "UserID", record.UserID);
    ReadText(json, "AuthID", record.AuthID);
    ReadText(json, "Username", record.Username);
    ReadNumber(json, "Gold", record.Gold);
    ReadNumber(json, "Cash", record.Cash);
    ReadNumber(json, "UserLevel", record.UserLevel);
    ReadText(json, "TestDriveCars", record.TestDriveCars);
    ReadText(json, "AppVersionHistory", record.AppVersionHistory);
    ReadText(json, "Cars", record.Cars);
    ReadText(json, "ExpData", record.ExpData);
    ReadText(json, "SettingsData", record.SettingsData);
    ReadText(json, "TutorialData", record.TutorialData);
    ReadText(json, "LevelSystemData", record.LevelSystemData);
    ReadText(json, "DailySystemsData", record.DailySystemsData);
    ReadText(json, "EventSystemData", record.EventSystemData);
    ReadText(json, "NetworkData", record.NetworkData);
    ReadText(json, "OtherData", record.OtherData);
    return record;
}

std::optional<PlayerDataForWeb> PlayerDataForWeb::Read(const std::string& text) {
    auto json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
        return FromJson(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
