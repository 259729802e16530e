#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "engine/math/Color.h"

// Reads and changes the player record in the game's terms: levels, mystery rewards, test drives,
// cars and their parts, the repair of old car records and the version history. Nothing here saves;
// every change marks the record changed for the web server. Main thread only.
//
// Ids match only when exactly equal. Operations given a car list and a car id act on the first car
// with that id; for a car that is not in the list a test is false, a getter gives its empty answer
// and a change does nothing. An absent list, section or car counts as an empty one.
namespace SaveSystemExtensions {

using CarList = SaveSystemDataArchitecture::RecordList<SaveSystemDataArchitecture::Car>;
using TestDriveList = SaveSystemDataArchitecture::RecordList<SaveSystemDataArchitecture::TestDriveCar>;
using CarPtr = std::shared_ptr<SaveSystemDataArchitecture::Car>;
using LevelData = std::shared_ptr<SaveSystemDataArchitecture::LevelSystemData>;
using EventData = std::shared_ptr<SaveSystemDataArchitecture::EventSystemData>;

// The most versions the history keeps.
constexpr size_t MaxVersionHistory = 10;

// Levels count from 0; a stored count c means levels 0 to c are open.
bool CheckParkingLevelIsUnlocked(const LevelData& levelSystemData, int levelIndex);
bool CheckDriftLevelIsUnlocked(const LevelData& levelSystemData, int levelIndex);
// Raises the stored count to levelIndex; never lowers it.
void UnlockParkingLevel(const LevelData& levelSystemData, int levelIndex);
void UnlockDriftLevel(const LevelData& levelSystemData, int levelIndex);
bool IsMysteryIndexFoundedInCity(const EventData& eventSystemData, int mysteryIndex);
bool IsMysteryIndexFoundedInMountain(const EventData& eventSystemData, int mysteryIndex);

// Without a record for the car: true and the car's limit; with one at 0 or below: false and 0;
// otherwise true and the record's count.
bool CanThisCarTesteableForLocalPlayer(const TestDriveList& list, const std::string& carId,
                                       int defaultTestDriveCount, int& availableTestDriveCount);
// Uses one test drive; the car's first test drive creates its record with the limit minus one.
void AddTestCarTimes(const TestDriveList& list, const std::string& carId, int defaultTestDriveCount);

// Appends the car, not selected, dressed in its factory defaults, unless the list has it. Throws
// "CarDefaultSettingsManager.Find: <id>" for a car without factory defaults, the list unchanged.
// Refreshes the garage screen when it is open in the main menu.
void UnlockCar(const CarList& list, const std::string& carId);
// The first selected car, or none.
CarPtr GetSelectedCar(const CarList& list);
// Selects exactly the cars with this id (an id no car has leaves none selected).
void SetSelectedCar(const CarList& list, const std::string& carId);
bool CheckCarIsUnlocked(const CarList& list, const std::string& carId);
CarPtr GetCar(const CarList& list, const std::string& carId);
// On the live record: removes withdrawn cars and their test-drive records, selects the first car
// when none is selected, and completes every owned car from its factory defaults. A car without
// factory defaults is logged and kept as it is; the cars after it are still repaired.
void UpgradeOldOwnCarsData();

// Add an owned, unfitted part unless the car owns one with that id.
void UnlockWheelForCar(const CarList& list, const std::string& carId, const std::string& wheelId);
void UnlockSpoilerForCar(const CarList& list, const std::string& carId, const std::string& spoilerId);
void UnlockDrivetrainForCar(const CarList& list, const std::string& carId, const std::string& drivetrainId);
// Fits exactly the car's wheels with this id.
void ActivateWheelForCar(const CarList& list, const std::string& carId, const std::string& wheelId);
// Fits exactly the parts with this id; an empty id unfits them all.
void ActivateSpoilerForCar(const CarList& list, const std::string& carId, const std::string& spoilerId);
void ActivateDrivetrainForCar(const CarList& list, const std::string& carId, const std::string& drivetrainId);

bool CheckWheelIsPurchasedOnSpecificCar(const CarList& list, const std::string& carId,
                                        const std::string& wheelId);
bool CheckWheelIsPurchasedOnSpecificCar(const CarPtr& car, const std::string& wheelId);
bool CheckSpoilerIsPurchasedOnSpecificCar(const CarList& list, const std::string& carId,
                                          const std::string& spoilerId);
bool CheckSpoilerIsPurchasedOnSpecificCar(const CarPtr& car, const std::string& spoilerId);
bool CheckDrivetrainIsPurchasedOnSpecificCar(const CarList& list, const std::string& carId,
                                             const std::string& drivetrainId);
bool CheckDrivetrainIsPurchasedOnSpecificCar(const CarPtr& car, const std::string& drivetrainId);
// Whether the car's first part with this id is fitted; false when it owns none.
bool CheckSpoilerIsActiveOnSpecificCar(const CarList& list, const std::string& carId,
                                       const std::string& spoilerId);
bool CheckDrivetrainIsActiveOnSpecificCar(const CarList& list, const std::string& carId,
                                          const std::string& drivetrainId);
bool CheckDrivetrainIsActiveOnSpecificCar(const CarPtr& car, const std::string& drivetrainId);

// The id of the car's first fitted part; "" when none is fitted or the car is not there.
std::string GetActiveWheelOfSpecificCar(const CarList& list, const std::string& carId);
std::string GetActiveWheelOfSpecificCar(const CarPtr& car);
std::string GetActiveSpoilerOfSpecificCar(const CarList& list, const std::string& carId);
std::string GetActiveSpoilerOfSpecificCar(const CarPtr& car);
std::string GetActiveDrivetrainOfSpecificCar(const CarList& list, const std::string& carId);
std::string GetActiveDrivetrainOfSpecificCar(const CarPtr& car);
// The id of the car's first fitted wheel, or none.
std::optional<std::string> GetWheelOfSpecificCar(const CarPtr& car, const std::string& carId);

// The car's suspension and camber numbers (the id is not consulted). An absent number, or no car,
// throws "<operation>: <carId>".
float GetFCamberOfSpecificCar(const CarPtr& car, const std::string& carId);
float GetRCamberOfSpecificCar(const CarPtr& car, const std::string& carId);
float GetFSuspensionDistanceOfSpecificCar(const CarPtr& car, const std::string& carId);
float GetRSuspensionDistanceOfSpecificCar(const CarPtr& car, const std::string& carId);
float GetFSuspensionDamperOfSpecificCar(const CarPtr& car, const std::string& carId);
float GetRSuspensionDamperOfSpecificCar(const CarPtr& car, const std::string& carId);
float GetFSuspensionSpringForceOfSpecificCar(const CarPtr& car, const std::string& carId);
float GetRSuspensionSpringForceOfSpecificCar(const CarPtr& car, const std::string& carId);
// The colour of the car's spoiler; throws "GetSpoilerColorOfSpecificCar: <carId>" without a car.
engine::Color GetSpoilerColorOfSpecificCar(const CarPtr& car, const std::string& carId);

// Appends the version unless present, then drops the oldest entries beyond MaxVersionHistory.
void AddVersion(const SaveSystemDataArchitecture::ValueList<std::string>& list, const std::string& version);

}  // namespace SaveSystemExtensions
