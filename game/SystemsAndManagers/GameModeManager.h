#pragma once
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Cost.h"
#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/SingletonComponent.h"

// Holds the parameters of the game the player chose in the menus; its object survives scene changes.
// The level tables are read through the Get...At operations, which raise LevelTableError for an
// index outside the table.
class GameModeManager : public SingletonComponent<GameModeManager>, public IResettableForLogin {
public:
    enum class GameMode : int { PARKING = 0, DRIFT = 1, FREEDRIVE = 2, MULTIPLAYER = 3, TESTDRIVE = 4 };
    enum class Map : int { CITY = 0, MOUNTAIN = 1, RACETRACK = 2 };

    Map map = Map::CITY;
    GameMode gameMode = GameMode::PARKING;
    // Level of a parking or drift game, counted from 0.
    int levelIndex = 0;
    // What completing the level or event pays; none in free drive until an event is chosen.
    std::optional<Cost> levelReward;
    int levelExpReward = 0;
    std::vector<Cost> parkingLevelRewards;
    std::vector<int> parkingLevelEXPRewards;
    std::vector<Map> parkingLevelMaps;
    std::vector<Cost> driftLevelRewards;
    std::vector<int> driftLevelEXPRewards;
    std::vector<Map> driftLevelMaps;
    // Length of a test drive in seconds.
    int testDriveTime = 30;
    // Car id of the car being test-driven.
    std::string testDriveCarId;

    void ChooseMode(GameMode mode) { gameMode = mode; }
    void ChooseMap(Map value) { map = value; }
    GameMode GetActiveMode() const { return gameMode; }
    Map GetActiveMap() const { return map; }
    void SetLevelIndex(int value) { levelIndex = value; }
    int GetLevelIndex() const { return levelIndex; }
    void SetReward(std::optional<Cost> value) { levelReward = std::move(value); }
    const std::optional<Cost>& GetReward() const { return levelReward; }
    void SetExpReward(int value) { levelExpReward = value; }
    int GetExpReward() const { return levelExpReward; }

    // A read of a level table beyond its length: "GameModeManager.<table>: index <i> of <count>".
    class LevelTableError : public std::out_of_range {
    public:
        using std::out_of_range::out_of_range;
    };
    const Cost& GetParkingLevelRewardAt(int index) const;
    int GetParkingLevelEXPRewardAt(int index) const;
    Map GetParkingLevelMapAt(int index) const;
    const Cost& GetDriftLevelRewardAt(int index) const;
    int GetDriftLevelEXPRewardAt(int index) const;
    Map GetDriftLevelMapAt(int index) const;

    // The map of every parking level, from the data asset "ParkingLevelMaps" (empty, and logged,
    // when the asset is missing or names an unknown map).
    static std::vector<Map> LoadParkingLevelMaps();
    // The map of every drift level, from the data asset "DriftLevelMaps" (the same way).
    static std::vector<Map> LoadDriftLevelMaps();

    // The localized name of the current mode; none for a value outside the enumeration.
    std::optional<std::string> GetModeString() const;

    void Start() override { RegisterForLogin(); }
    void RegisterForLogin() override;
    // A login of another account keeps the game's parameters.
    void OnResetForLogin() override {}

private:
    static std::vector<Map> LoadLevelMaps(const std::string& asset, const std::string& key,
                                          const std::string& what);
};

template <>
struct EnumTraits<GameModeManager::GameMode> {
    using E = GameModeManager::GameMode;
    static constexpr std::array<EnumEntry<E>, 5> entries{{{E::PARKING, "PARKING"},
                                                          {E::DRIFT, "DRIFT"},
                                                          {E::FREEDRIVE, "FREEDRIVE"},
                                                          {E::MULTIPLAYER, "MULTIPLAYER"},
                                                          {E::TESTDRIVE, "TESTDRIVE"}}};
};
template <>
struct EnumTraits<GameModeManager::Map> {
    using E = GameModeManager::Map;
    static constexpr std::array<EnumEntry<E>, 3> entries{
        {{E::CITY, "CITY"}, {E::MOUNTAIN, "MOUNTAIN"}, {E::RACETRACK, "RACETRACK"}}};
};
