/*
 * Turns level numbers and asset data into checked values for the chosen game. Reads of the level
 * tables go through At, which raises LevelTableError instead of reading past the end.
 * LoadLevelMaps matches the names in a JSON asset against EnumTraits<Map> and gives back either
 * the full list or an empty one. GetModeString looks up the text of the current mode in the
 * language manager.
 */
#include "SystemsAndManagers/GameModeManager.h"

#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {
template <typename Table>
const typename Table::value_type& At(const Table& table, int index, const char* name) {
    // The sign is tested before the cast, because -1 as size_t would become a huge number. With 10
    // entries, 0 to 9 pass and 10 raises an error ending in "index 10 of 10".
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        throw GameModeManager::LevelTableError(std::string("GameModeManager.") + name + ": index " +
                                               std::to_string(index) + " of " + std::to_string(table.size()));
    return table[static_cast<size_t>(index)];
}
}  // namespace

// The reference points into the table, so it holds only until parkingLevelRewards is changed.
const Cost& GameModeManager::GetParkingLevelRewardAt(int index) const {
    return At(parkingLevelRewards, index, "parkingLevelRewards");
}
int GameModeManager::GetParkingLevelEXPRewardAt(int index) const {
    return At(parkingLevelEXPRewards, index, "parkingLevelEXPRewards");
}
GameModeManager::Map GameModeManager::GetParkingLevelMapAt(int index) const {
    return At(parkingLevelMaps, index, "parkingLevelMaps");
}
const Cost& GameModeManager::GetDriftLevelRewardAt(int index) const {
    return At(driftLevelRewards, index, "driftLevelRewards");
}
int GameModeManager::GetDriftLevelEXPRewardAt(int index) const {
    return At(driftLevelEXPRewards, index, "driftLevelEXPRewards");
}
GameModeManager::Map GameModeManager::GetDriftLevelMapAt(int index) const {
    return At(driftLevelMaps, index, "driftLevelMaps");
}

std::vector<GameModeManager::Map> GameModeManager::LoadLevelMaps(const std::string& asset,
                                                                 const std::string& key,
                                                                 const std::string& what) {
    std::vector<Map> maps;
    auto data = engine::Resources::LoadJson(asset);
    if (!data || !data->contains(key) || !data->at(key).is_array()) {
        engine::Log::Error("GameModeManager: no " + what + " level maps");
        return maps;
    }
    for (const auto& entry : data->at(key)) {
        std::optional<Map> map;
        for (const auto& named : EnumTraits<Map>::entries)
            if (entry.is_string() && entry.get<std::string>() == named.name) map = named.value;
        // One bad entry, or one that is not a string, drops the whole list: skipping it would
        // shift the later maps to the wrong level index.
        if (!map) {
            engine::Log::Error("GameModeManager: unknown " + what + " level map " + entry.dump());
            return {};
        }
        maps.push_back(*map);
    }
    return maps;
}

std::vector<GameModeManager::Map> GameModeManager::LoadParkingLevelMaps() {
    return LoadLevelMaps("ParkingLevelMaps", "parkingLevelMaps", "parking");
}

std::vector<GameModeManager::Map> GameModeManager::LoadDriftLevelMaps() {
    return LoadLevelMaps("DriftLevelMaps", "driftLevelMaps", "drift");
}

void GameModeManager::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}

std::optional<std::string> GameModeManager::GetModeString() const {
    const char* key = nullptr;
    switch (gameMode) {
        case GameMode::PARKING:
            key = "parking";
            break;
        case GameMode::DRIFT:
            key = "drift";
            break;
        case GameMode::FREEDRIVE:
            key = "freeRide";
            break;
        case GameMode::MULTIPLAYER:
            key = "multiplayer";
            break;
        case GameMode::TESTDRIVE:
            key = "testDrive";
            break;
    }
    // key stays null only when no case matched. A known mode without a language manager gives
    // "NAN" instead.
    if (!key) return std::nullopt;
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : std::string("NAN");
}
