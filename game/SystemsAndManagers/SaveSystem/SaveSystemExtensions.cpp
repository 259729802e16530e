/*
 * Reads and edits the player's saved progress: level counts, mystery rewards, test drives, owned
 * cars with their parts, and version history. Callers pass in the saved records, except for
 * UpgradeOldOwnCarsData, which fetches them from SaveSystem. Owning a car or part means it is in
 * the list; being selected or fitted is the active flag on that record. An Unlock function
 * therefore has to add the record before SetSelectedCar or an Activate function can pick it. New
 * cars and repairs of old ones draw on the same factory defaults.
 */
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <typeinfo>

#include "Car/CarDatabase.h"
#include "Car/CarDefaultSettingsManager.h"
#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Log.h"

namespace SaveSystemExtensions {

using namespace SaveSystemDataArchitecture;

namespace {

// Cars the game no longer offers, by exact id and by a piece of the id.
constexpr std::array<std::string_view, 7> kWithdrawnIds{
    "Aventador", "LamborghiniCountach", "Veneno", "veneno", "Old_Porsche_911", "Panamera", "PorscheCayenne"};
// Several pieces leave out the first letter, so they match whichever case the id starts with:
// "enen" is found in both "Veneno" and "veneno". The search itself is case-sensitive.
constexpr std::array<std::string_view, 7> kWithdrawnIdParts{"ventado", "amborghiniCountac", "enen", "Porsche",
                                                            "anamer",  "Cayenne",           "eneno"};
constexpr std::array<std::string_view, 3> kDrivetrainIds{"FWD", "RWD", "AWD"};

// Decides in a fixed order: a missing or empty id is withdrawn, an id in the catalogue is kept,
// and only then are the two name lists consulted. Moving the catalogue test down would drop cars
// on sale whose id merely contains a listed piece, such as "Porsche". With no catalogue instance,
// the name lists alone decide.
bool IsWithdrawnCar(const std::optional<std::string>& carId) {
    if (!carId || carId->empty()) return true;
    const std::string& id = *carId;
    // A car the catalogue sells is never withdrawn, whatever its id looks like.
    if (const CarDatabase* catalogue = CarDatabase::Instance(); catalogue && catalogue->GetIndexById(id) >= 0)
        return false;
    if (std::find(kWithdrawnIds.begin(), kWithdrawnIds.end(), id) != kWithdrawnIds.end()) return true;
    return std::any_of(kWithdrawnIdParts.begin(), kWithdrawnIdParts.end(),
                       [&](std::string_view part) { return id.find(part) != std::string::npos; });
}

// Factory settings can express "nothing fitted" as an empty id or as "NONE"; both must be caught
// before a part is built from the id.
bool IsNoPart(const std::string& id) {
    return id.empty() || id == "NONE";
}

// The match is exact and case-sensitive, so "rwd" or a missing id does not count as a drivetrain.
bool IsDrivetrainId(const std::optional<std::string>& id) {
    return id && std::find(kDrivetrainIds.begin(), kDrivetrainIds.end(), *id) != kDrivetrainIds.end();
}

// Throws when there is no manager, with the car id in the message. UnlockCar lets that exception
// pass to its caller, while UpgradeOldOwnCarsData catches it and leaves the car unrepaired.
const CarDefaultSettings& FactoryDefaults(const std::string& carId) {
    CarDefaultSettingsManager* manager = CarDefaultSettingsManager::Instance();
    if (!manager) throw std::runtime_error("CarDefaultSettingsManager.Find: " + carId);
    return manager->Find(carId);
}

// Shared lookup for cars and parts. It accepts a null list and skips null entries. Ids are
// optional, and a record without one matches no id, not even the empty string. Among duplicates
// the earliest record wins.
template <typename Part>
std::shared_ptr<Part> FirstWithId(const RecordList<Part>& parts, const std::string& id) {
    if (!parts) return nullptr;
    for (const auto& part : *parts)
        if (part && part->Id() == id) return part;
    return nullptr;
}

// An empty result can mean no list, no fitted part, or a fitted part that has no id; callers
// cannot tell these apart.
template <typename Part>
std::string FirstFittedId(const RecordList<Part>& parts) {
    if (!parts) return "";
    for (const auto& part : *parts)
        if (part && part->IsActive()) return part->Id().value_or("");
    return "";
}

// Null lists and null entries count as not fitted.
template <typename Part>
bool AnyFitted(const RecordList<Part>& parts) {
    return parts &&
           std::any_of(parts->begin(), parts->end(), [](const auto& p) { return p && p->IsActive(); });
}

template <typename Part>
std::shared_ptr<Part> NewPart(const std::string& id, bool fitted) {
    auto part = std::make_shared<Part>();
    part->SetId(id);
    part->SetIsActive(fitted);
    return part;
}

// A null part yields an empty list rather than a null one, which lets UnlockCar pass nullptr for a
// car without a spoiler or drivetrain and still store a real list.
template <typename Part>
RecordList<Part> ListOf(std::shared_ptr<Part> part) {
    auto list = std::make_shared<std::vector<std::shared_ptr<Part>>>();
    if (part) list->push_back(std::move(part));
    return list;
}

// Calling this again with the same id changes nothing, so a fitted part stays fitted. A new part
// goes in unfitted, and one of the Activate functions has to fit it. The list pointer must not be
// null.
template <typename Part>
void AddPartIfMissing(const RecordList<Part>& parts, const std::string& id) {
    if (FirstWithId(parts, id)) return;
    parts->push_back(NewPart<Part>(id, false));
    ReportChange();
}

// Fits exactly the parts whose id equals `id`; an empty id fits none when `emptyFitsNone`.
template <typename Part>
void FitOnly(const RecordList<Part>& parts, const std::string& id, bool emptyFitsNone) {
    // Each part is rewritten, so fitting one unfits the rest: with FWD and RWD in the list, "RWD"
    // sets them to false and true. An id that matches nothing leaves no part fitted, and
    // duplicates of a matching id are all fitted.
    for (const auto& part : *parts)
        if (part) part->SetIsActive(!(emptyFitsNone && id.empty()) && part->Id() == id);
}

// Sets the main colour only, which is all that glass and neon take from the factory defaults;
// NewBodyPaint adds the metallic and smoothness values on top.
std::shared_ptr<CarMaterialData> NewPaint(const engine::Color& color) {
    auto paint = std::make_shared<CarMaterialData>();
    paint->SetMainColor(std::make_shared<SerializableColor>(color));
    return paint;
}

std::shared_ptr<CarMaterialData> NewBodyPaint(const CarDefaultSettings& defaults) {
    auto paint = NewPaint(defaults.carPaintColor);
    paint->SetMetallic(defaults.carPaintMetallic);
    paint->SetSmoothness(defaults.carPaintSmothness);
    return paint;
}

// A paint counts as missing when it has no visible colour.
bool PaintMissing(const std::shared_ptr<CarMaterialData>& paint) {
    // Visibility is judged by alpha alone, so black with an alpha of 1 is a valid paint and is
    // kept.
    return !paint || paint->MainColor()->a <= 0;
}

// Does nothing outside the main menu or without a screen manager. Otherwise it looks for the
// garage among the screens and redraws it only if it is open.
void RefreshOpenGarage() {
    if (SceneDeterminer::SceneType() != SceneType::MainMenu) return;
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens) return;
    for (const auto& window : screens->screens) {
        WindowBase* w = window.get();
        // Compares the exact dynamic type, which is what makes the static_cast below valid; a
        // class derived from GarageScreen would not match. The search ends at the first garage,
        // open or not.
        if (w && typeid(*w) == typeid(GarageScreen)) {
            if (w->isOpen) static_cast<GarageScreen*>(w)->UpdateGarageUI();
            return;
        }
    }
}

// Leaves the car with its factory drivetrain in the list and at least one drivetrain fitted,
// without overriding a valid choice by the player. For factory "RWD" and a list of a fitted "FWD"
// and an unknown "X", "X" is removed, "FWD" stays fitted and "RWD" is added unfitted.
void RepairDrivetrains(Car& car, const std::string& factoryDrivetrain) {
    const auto& drivetrains = car.Drivetrains();
    if (drivetrains->empty()) {
        drivetrains->push_back(NewPart<CarDrivetrain>(factoryDrivetrain, true));
        ReportChange();
        return;
    }
    // Runs from the back so that erasing an entry does not shift the ones still to be checked.
    // Null entries go too, because they are passed on as a missing id.
    for (size_t i = drivetrains->size(); i-- > 0;) {
        if (IsDrivetrainId((*drivetrains)[i] ? (*drivetrains)[i]->Id() : std::nullopt)) continue;
        drivetrains->erase(drivetrains->begin() + static_cast<long>(i));
        ReportChange();
    }
    if (drivetrains->empty()) {
        drivetrains->push_back(NewPart<CarDrivetrain>(factoryDrivetrain, true));
        ReportChange();
        return;
    }
    // Has to be read after the clean-up: if the only fitted entry was a removed one, nothing is
    // fitted any more and the factory drivetrain must take over.
    const bool anyFitted = AnyFitted(drivetrains);
    if (auto owned = FirstWithId(drivetrains, factoryDrivetrain)) {
        if (!anyFitted) {
            owned->SetIsActive(true);
            ReportChange();
        }
        return;
    }
    drivetrains->push_back(NewPart<CarDrivetrain>(factoryDrivetrain, !anyFitted));
    ReportChange();
}

// Fills gaps in an older car record from the factory defaults and keeps values that are already
// usable. What counts as a gap differs by field: an invisible colour, an absent optional, a ratio
// of zero or less, or a stage below the factory one.
void RepairCar(Car& car, const CarDefaultSettings& defaults) {
    if (PaintMissing(car.BodyMaterialData())) car.SetBodyMaterialData(NewBodyPaint(defaults));
    if (PaintMissing(car.GlassMaterialData())) car.SetGlassMaterialData(NewPaint(defaults.glassPaintColor));
    if (PaintMissing(car.NeonMaterialData())) car.SetNeonMaterialData(NewPaint(defaults.neonLightColor));
    if (car.WheelColor()->a <= 0) car.SetWheelColor(std::make_shared<SerializableColor>(defaults.wheelColor));
    // The default must itself be visible, or the repair would just swap one invisible colour for
    // another. With a saved alpha of 0 and a default alpha of 0, the car is left alone.
    if (car.SpoilerColor()->a <= 0 && defaults.spoilerColor.a > 0.001f)
        car.SetSpoilerColor(std::make_shared<SerializableColor>(defaults.spoilerColor));

    // These getters return optionals, so only an absent value is replaced; a saved camber of 0 is
    // a real setting and survives.
    if (!car.FCamber()) car.SetFCamber(defaults.frontCamber);
    if (!car.RCamber()) car.SetRCamber(defaults.rearCamber);
    if (!car.FSuspensionDistance()) car.SetFSuspensionDistance(defaults.frontSuspensionDistance);
    if (!car.RSuspensionDistance()) car.SetRSuspensionDistance(defaults.rearSuspensionDistance);
    if (!car.FSuspensionDamper()) car.SetFSuspensionDamper(defaults.frontDamper);
    if (!car.RSuspensionDamper()) car.SetRSuspensionDamper(defaults.rearDamper);
    if (!car.FSuspensionSpringForce()) car.SetFSuspensionSpringForce(defaults.frontSpringForce);
    if (!car.RSuspensionSpringForce()) car.SetRSuspensionSpringForce(defaults.rearSpringForce);

    // Here zero or less stands for unset, unlike the optional suspension values above.
    if (car.FinalDriveRatio() <= 0) car.SetFinalDriveRatio(defaults.finalDriveRatio);
    if (car.GearShiftingThreshold() <= 0) car.SetGearShiftingThreshold(defaults.gearShiftingThreshold);

    // Taking the larger stage raises old records to the factory level without removing upgrades:
    // saved 3 with factory 1 stays 3, while saved 0 with factory 1 becomes 1.
    car.SetEngineStage(std::max(car.EngineStage(), defaults.engineUpgradeState));
    car.SetGearboxStage(std::max(car.GearboxStage(), defaults.gearBoxUpgradeState));
    car.SetBrakesStage(std::max(car.BrakesStage(), defaults.brakesUpgradeState));
    car.SetTurboStage(std::max(car.TurboStage(), defaults.turboUpgradeState));
    car.SetExhaustStage(std::max(car.ExhaustStage(), defaults.exhaustUpgradeState));

    // When the defaults name no drivetrain there is nothing to fall back on, so the saved list is
    // left as it is.
    if (!IsNoPart(defaults.drivetrain)) RepairDrivetrains(car, defaults.drivetrain);
}

// Reads one optional value through a pointer to the getter, so the camber and suspension functions
// share a single failure path. A null car and an absent value both throw the same "<operation>:
// <carId>" message.
float Required(const CarPtr& car, std::optional<float> (Car::*getter)() const, const char* operation,
               const std::string& carId) {
    std::optional<float> value = car ? ((*car).*getter)() : std::nullopt;
    if (!value) throw std::runtime_error(std::string(operation) + ": " + carId);
    return *value;
}

}  // namespace

// --- Levels and mystery rewards ---

bool CheckParkingLevelIsUnlocked(const LevelData& levelSystemData, int levelIndex) {
    // Progress is a single count, not a set of levels: a count of 3 means indexes up to 3 are open
    // and 4 is not. Missing data counts as locked.
    return levelSystemData && levelSystemData->UnlockedParkingLevelCount() >= levelIndex;
}

bool CheckDriftLevelIsUnlocked(const LevelData& levelSystemData, int levelIndex) {
    return levelSystemData && levelSystemData->UnlockedDriftLevelCount() >= levelIndex;
}

// Raising the count also opens the levels in between: going from 3 to 5 unlocks 4 as well. A lower
// index is ignored, so progress is not taken back.
void UnlockParkingLevel(const LevelData& levelSystemData, int levelIndex) {
    if (levelSystemData && levelSystemData->UnlockedParkingLevelCount() < levelIndex)
        levelSystemData->SetUnlockedParkingLevelCount(levelIndex);
}

void UnlockDriftLevel(const LevelData& levelSystemData, int levelIndex) {
    if (levelSystemData && levelSystemData->UnlockedDriftLevelCount() < levelIndex)
        levelSystemData->SetUnlockedDriftLevelCount(levelIndex);
}

// Missing event data reads as not found, the same answer as for an index that is absent from the
// list.
bool IsMysteryIndexFoundedInCity(const EventData& eventSystemData, int mysteryIndex) {
    if (!eventSystemData) return false;
    const auto& found = eventSystemData->IndexesOfFoundedMysteryRewardsInCity();
    return std::find(found->begin(), found->end(), mysteryIndex) != found->end();
}

bool IsMysteryIndexFoundedInMountain(const EventData& eventSystemData, int mysteryIndex) {
    if (!eventSystemData) return false;
    const auto& found = eventSystemData->IndexesOfFoundedMysteryRewardsInMountain();
    return std::find(found->begin(), found->end(), mysteryIndex) != found->end();
}

// --- Test drives ---

namespace {
// Null means the car has no record yet, which the callers treat as no test drive used so far.
std::shared_ptr<TestDriveCar> TestDriveRecord(const TestDriveList& list, const std::string& carId) {
    if (!list) return nullptr;
    for (const auto& record : *list)
        if (record && record->CarId() == carId) return record;
    return nullptr;
}
}  // namespace

// Only reports and writes no record; AddTestCarTimes does the counting. The out parameter is set
// on each path, and a stored count below zero is reported as 0.
bool CanThisCarTesteableForLocalPlayer(const TestDriveList& list, const std::string& carId,
                                       int defaultTestDriveCount, int& availableTestDriveCount) {
    auto record = TestDriveRecord(list, carId);
    if (!record) {
        availableTestDriveCount = defaultTestDriveCount;
        return true;
    }
    if (record->AvailableTestDriveCount() <= 0) {
        availableTestDriveCount = 0;
        return false;
    }
    availableTestDriveCount = record->AvailableTestDriveCount();
    return true;
}

// Uses up one test drive. With a default of 3, the first call creates a record holding 2, the next
// two bring it to 1 and 0, and CanThisCarTesteableForLocalPlayer then refuses. The default matters
// only for that first call; later ones work from the stored count.
void AddTestCarTimes(const TestDriveList& list, const std::string& carId, int defaultTestDriveCount) {
    if (!list) return;
    if (auto record = TestDriveRecord(list, carId)) {
        record->SetAvailableTestDriveCount(record->AvailableTestDriveCount() - 1);
        return;
    }
    auto record = std::make_shared<TestDriveCar>();
    record->SetCarId(carId);
    record->SetAvailableTestDriveCount(defaultTestDriveCount - 1);
    list->push_back(std::move(record));
    ReportChange();
}

// --- Cars ---

void UnlockCar(const CarList& list, const std::string& carId) {
    // An owned car returns here, so its tuning and parts are not reset to factory values. The
    // defaults are fetched before anything is built, and if that throws the list is unchanged.
    if (!list || CheckCarIsUnlocked(list, carId)) return;
    const CarDefaultSettings& defaults = FactoryDefaults(carId);

    auto car = std::make_shared<Car>();
    car->SetId(carId);
    // Unlocking does not change the selection; the new car becomes the current one through
    // SetSelectedCar.
    car->SetIsActive(false);
    car->SetBodyMaterialData(NewBodyPaint(defaults));
    car->SetGlassMaterialData(NewPaint(defaults.glassPaintColor));
    car->SetNeonMaterialData(NewPaint(defaults.neonLightColor));
    // Factory parts start out both owned and fitted, unlike parts unlocked later, which are added
    // unfitted.
    car->SetWheels(ListOf(NewPart<CarWheel>(defaults.wheelId, true)));
    car->SetWheelColor(std::make_shared<SerializableColor>(defaults.wheelColor));
    car->SetSpoilers(
        ListOf(IsNoPart(defaults.spoilerId) ? nullptr : NewPart<CarSpoiler>(defaults.spoilerId, true)));
    car->SetSpoilerColor(std::make_shared<SerializableColor>(defaults.spoilerColor));
    car->SetFCamber(defaults.frontCamber);
    car->SetRCamber(defaults.rearCamber);
    car->SetFSuspensionDistance(defaults.frontSuspensionDistance);
    car->SetRSuspensionDistance(defaults.rearSuspensionDistance);
    car->SetFSuspensionDamper(defaults.frontDamper);
    car->SetRSuspensionDamper(defaults.rearDamper);
    car->SetFSuspensionSpringForce(defaults.frontSpringForce);
    car->SetRSuspensionSpringForce(defaults.rearSpringForce);
    car->SetFinalDriveRatio(defaults.finalDriveRatio);
    car->SetGearShiftingThreshold(defaults.gearShiftingThreshold);
    car->SetEngineStage(defaults.engineUpgradeState);
    car->SetGearboxStage(defaults.gearBoxUpgradeState);
    car->SetBrakesStage(defaults.brakesUpgradeState);
    car->SetTurboStage(defaults.turboUpgradeState);
    car->SetExhaustStage(defaults.exhaustUpgradeState);
    car->SetDrivetrains(
        ListOf(IsNoPart(defaults.drivetrain) ? nullptr : NewPart<CarDrivetrain>(defaults.drivetrain, true)));
    // Stores an empty list, not a null pointer; the template argument is spelled out because
    // nullptr gives nothing to deduce it from.
    car->SetStickers(ListOf<CarSticker>(nullptr));

    list->push_back(std::move(car));
    ReportChange();
    // Comes after the car has joined the list, so an open garage is redrawn with the car already
    // in it.
    RefreshOpenGarage();
}

CarPtr GetSelectedCar(const CarList& list) {
    if (!list) return nullptr;
    for (const auto& car : *list)
        if (car && car->IsActive()) return car;
    return nullptr;
}

// Moves the selection in one pass by rewriting the flag on each car. An id that is not owned
// leaves no car selected, after which GetSelectedCar returns null.
void SetSelectedCar(const CarList& list, const std::string& carId) {
    if (!list) return;
    for (const auto& car : *list)
        if (car) car->SetIsActive(car->Id() == carId);
}

bool CheckCarIsUnlocked(const CarList& list, const std::string& carId) {
    return GetCar(list, carId) != nullptr;
}

CarPtr GetCar(const CarList& list, const std::string& carId) {
    return FirstWithId(list, carId);
}

// Brings an older save up to date in three steps: drop withdrawn cars and their test-drive
// records, make sure a car is selected, then repair what is left. The order matters, since the
// later steps rely on the null and id-less cars being gone.
void UpgradeOldOwnCarsData() {
    if (!SaveSystem::Instance()) return;
    auto data = SaveSystem::PlayerData();
    if (!data) return;

    const auto& cars = data->Cars();
    for (size_t i = cars->size(); i-- > 0;) {
        const auto& car = (*cars)[i];
        // The null test comes first because IsWithdrawnCar needs the car's id. Walking backwards
        // keeps the remaining indexes valid after an erase.
        if (!car || IsWithdrawnCar(car->Id())) cars->erase(cars->begin() + static_cast<long>(i));
    }
    // Covers the case where the selected car was just removed: the first survivor takes its place.
    // If no car is left, nothing is selected.
    if (!GetSelectedCar(cars) && !cars->empty()) SetSelectedCar(cars, cars->front()->Id().value_or(""));

    const auto& testDrives = data->TestDriveCars();
    for (size_t i = testDrives->size(); i-- > 0;) {
        const auto& record = (*testDrives)[i];
        if (!record || IsWithdrawnCar(record->CarId()))
            testDrives->erase(testDrives->begin() + static_cast<long>(i));
    }

    for (const auto& car : *cars) {
        const std::string id = car->Id().value_or("");
        const CarDefaultSettings* defaults = nullptr;
        // Only the lookup is guarded, so one car without defaults is logged and skipped while the
        // others are still repaired. An exception from RepairCar itself is not caught here.
        try {
            defaults = &FactoryDefaults(id);
        } catch (const std::exception& e) {
            engine::Log::Warning("[SaveSystemExtensions] [UpgradeOldOwnCarsData] Car kept as it is: " +
                                 std::string(e.what()));
            continue;
        }
        RepairCar(*car, *defaults);
    }
}

// --- Parts ---

void UnlockWheelForCar(const CarList& list, const std::string& carId, const std::string& wheelId) {
    // A part can only be added to an owned car; for an unknown car id the call does nothing. The
    // spoiler and drivetrain versions below work the same way.
    if (auto car = GetCar(list, carId)) AddPartIfMissing(car->Wheels(), wheelId);
}

void UnlockSpoilerForCar(const CarList& list, const std::string& carId, const std::string& spoilerId) {
    if (auto car = GetCar(list, carId)) AddPartIfMissing(car->Spoilers(), spoilerId);
}

void UnlockDrivetrainForCar(const CarList& list, const std::string& carId, const std::string& drivetrainId) {
    if (auto car = GetCar(list, carId)) AddPartIfMissing(car->Drivetrains(), drivetrainId);
}

void ActivateWheelForCar(const CarList& list, const std::string& carId, const std::string& wheelId) {
    // Passes false, so an empty wheel id gets no special treatment and is compared like any other.
    // Spoilers and drivetrains pass true, which makes an empty id the way to take the part off.
    if (auto car = GetCar(list, carId)) FitOnly(car->Wheels(), wheelId, false);
}

void ActivateSpoilerForCar(const CarList& list, const std::string& carId, const std::string& spoilerId) {
    if (auto car = GetCar(list, carId)) FitOnly(car->Spoilers(), spoilerId, true);
}

void ActivateDrivetrainForCar(const CarList& list, const std::string& carId,
                              const std::string& drivetrainId) {
    if (auto car = GetCar(list, carId)) FitOnly(car->Drivetrains(), drivetrainId, true);
}

bool CheckWheelIsPurchasedOnSpecificCar(const CarList& list, const std::string& carId,
                                        const std::string& wheelId) {
    return CheckWheelIsPurchasedOnSpecificCar(GetCar(list, carId), wheelId);
}

// Purchased means present in the car's list, fitted or not; a null car owns nothing. The overload
// taking a list finds the car and forwards here.
bool CheckWheelIsPurchasedOnSpecificCar(const CarPtr& car, const std::string& wheelId) {
    return car && FirstWithId(car->Wheels(), wheelId);
}

bool CheckSpoilerIsPurchasedOnSpecificCar(const CarList& list, const std::string& carId,
                                          const std::string& spoilerId) {
    return CheckSpoilerIsPurchasedOnSpecificCar(GetCar(list, carId), spoilerId);
}

bool CheckSpoilerIsPurchasedOnSpecificCar(const CarPtr& car, const std::string& spoilerId) {
    return car && FirstWithId(car->Spoilers(), spoilerId);
}

bool CheckDrivetrainIsPurchasedOnSpecificCar(const CarList& list, const std::string& carId,
                                             const std::string& drivetrainId) {
    return CheckDrivetrainIsPurchasedOnSpecificCar(GetCar(list, carId), drivetrainId);
}

bool CheckDrivetrainIsPurchasedOnSpecificCar(const CarPtr& car, const std::string& drivetrainId) {
    return car && FirstWithId(car->Drivetrains(), drivetrainId);
}

bool CheckSpoilerIsActiveOnSpecificCar(const CarList& list, const std::string& carId,
                                       const std::string& spoilerId) {
    // An unknown car, a spoiler that is not owned and one that is owned but unfitted all give
    // false.
    auto car = GetCar(list, carId);
    auto spoiler = car ? FirstWithId(car->Spoilers(), spoilerId) : nullptr;
    return spoiler && spoiler->IsActive();
}

bool CheckDrivetrainIsActiveOnSpecificCar(const CarList& list, const std::string& carId,
                                          const std::string& drivetrainId) {
    return CheckDrivetrainIsActiveOnSpecificCar(GetCar(list, carId), drivetrainId);
}

bool CheckDrivetrainIsActiveOnSpecificCar(const CarPtr& car, const std::string& drivetrainId) {
    auto drivetrain = car ? FirstWithId(car->Drivetrains(), drivetrainId) : nullptr;
    return drivetrain && drivetrain->IsActive();
}

std::string GetActiveWheelOfSpecificCar(const CarList& list, const std::string& carId) {
    return GetActiveWheelOfSpecificCar(GetCar(list, carId));
}

// Returns an empty string when there is no car or no fitted wheel. GetWheelOfSpecificCar reports
// those cases as an empty optional instead.
std::string GetActiveWheelOfSpecificCar(const CarPtr& car) {
    return car ? FirstFittedId(car->Wheels()) : "";
}

std::string GetActiveSpoilerOfSpecificCar(const CarList& list, const std::string& carId) {
    return GetActiveSpoilerOfSpecificCar(GetCar(list, carId));
}

std::string GetActiveSpoilerOfSpecificCar(const CarPtr& car) {
    return car ? FirstFittedId(car->Spoilers()) : "";
}

std::string GetActiveDrivetrainOfSpecificCar(const CarList& list, const std::string& carId) {
    return GetActiveDrivetrainOfSpecificCar(GetCar(list, carId));
}

std::string GetActiveDrivetrainOfSpecificCar(const CarPtr& car) {
    return car ? FirstFittedId(car->Drivetrains()) : "";
}

// Here the caller can tell "no wheel" from an id that is an empty string. The car id is unused,
// since the car itself is passed in.
std::optional<std::string> GetWheelOfSpecificCar(const CarPtr& car, const std::string& /*carId*/) {
    if (!car) return std::nullopt;
    for (const auto& wheel : *car->Wheels())
        if (wheel && wheel->IsActive()) return wheel->Id();
    return std::nullopt;
}

// --- Values of one car ---

float GetFCamberOfSpecificCar(const CarPtr& car, const std::string& carId) {
    // Throws rather than returning a substitute when the car is null or the value was never set.
    // RepairCar fills such gaps for cars whose defaults can be found.
    return Required(car, &Car::FCamber, "GetFCamberOfSpecificCar", carId);
}
float GetRCamberOfSpecificCar(const CarPtr& car, const std::string& carId) {
    return Required(car, &Car::RCamber, "GetRCamberOfSpecificCar", carId);
}
float GetFSuspensionDistanceOfSpecificCar(const CarPtr& car, const std::string& carId) {
    return Required(car, &Car::FSuspensionDistance, "GetFSuspensionDistanceOfSpecificCar", carId);
}
float GetRSuspensionDistanceOfSpecificCar(const CarPtr& car, const std::string& carId) {
    return Required(car, &Car::RSuspensionDistance, "GetRSuspensionDistanceOfSpecificCar", carId);
}
float GetFSuspensionDamperOfSpecificCar(const CarPtr& car, const std::string& carId) {
    return Required(car, &Car::FSuspensionDamper, "GetFSuspensionDamperOfSpecificCar", carId);
}
float GetRSuspensionDamperOfSpecificCar(const CarPtr& car, const std::string& carId) {
    return Required(car, &Car::RSuspensionDamper, "GetRSuspensionDamperOfSpecificCar", carId);
}
float GetFSuspensionSpringForceOfSpecificCar(const CarPtr& car, const std::string& carId) {
    return Required(car, &Car::FSuspensionSpringForce, "GetFSuspensionSpringForceOfSpecificCar", carId);
}
float GetRSuspensionSpringForceOfSpecificCar(const CarPtr& car, const std::string& carId) {
    return Required(car, &Car::RSuspensionSpringForce, "GetRSuspensionSpringForceOfSpecificCar", carId);
}

engine::Color GetSpoilerColorOfSpecificCar(const CarPtr& car, const std::string& carId) {
    // Only a null car is an error here; an invisible spoiler colour is returned as it is.
    if (!car) throw std::runtime_error("GetSpoilerColorOfSpecificCar: " + carId);
    return car->SpoilerColor()->Color();
}

// --- Versions ---

void AddVersion(const ValueList<std::string>& list, const std::string& version) {
    if (!list) return;
    // A known version is not added twice and keeps its old position, so the list runs in order of
    // first appearance.
    if (std::find(list->begin(), list->end(), version) == list->end()) {
        list->push_back(version);
        ReportChange();
    }
    // Runs even if nothing was added, so a list that is already too long is cut as well. New
    // versions go to the back, which makes the front entry the oldest: one new version on a full
    // list drops exactly one.
    while (list->size() > MaxVersionHistory) {
        list->erase(list->begin());
        ReportChange();
    }
}

}  // namespace SaveSystemExtensions
