/*
 * Turns the car's frame-by-frame movement into saved kilometres and mission progress. Start takes
 * the saved total as a baseline, Update adds up distance, and Process, run by the repeating
 * routine and on destruction, converts the running sum. Because the sum is never reset, Process
 * works from scene totals and uses reportedKm_ to find what is new.
 */
#include "Game/KMCalculator.h"

#include <cmath>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/GameObject.h"

namespace {
bool InFreeDrive() {
    auto* modes = GameModeManager::Instance();
    return modes && modes->GetActiveMode() == GameModeManager::GameMode::FREEDRIVE;
}
}  // namespace

bool KMCalculator::Counting() const {
    // Until Start has read the baseline into KM, started_ holds Process back; otherwise an early
    // destruction could write a total counted from zero.
    return started_ && !isMainMenu && InFreeDrive();
}

void KMCalculator::Start() {
    lastPosition = transform().position();
    auto data = SaveSystem::PlayerData();
    KM = data && data->OtherData() ? data->OtherData()->TotalKMInFreeDrive() : 0;
    isMainMenu = SceneDeterminer::SceneType() == SceneType::MainMenu;
    started_ = true;
    if (Counting()) StartRoutine(Repeat());
}

engine::Routine KMCalculator::Repeat() {
    for (;;) {
        co_await engine::WaitForSeconds{kSaveInterval};
        SaveEveryInTime();
    }
}

void KMCalculator::Update() {
    if (!Counting()) return;
    const engine::Vector3 now = transform().position();
    distanceTravelled += engine::Vector3::Distance(now, lastPosition);
    lastPosition = now;
}

void KMCalculator::Teleported() {
    lastPosition = transform().position();
}

void KMCalculator::Process() {
    if (!Counting() || !Initializer::Initialized) return;
    auto* save = SaveSystem::Instance();
    auto data = SaveSystem::PlayerData();
    auto* missions = DailyMissionsManager::Instance();
    if (!save || !data || !data->OtherData() || !missions) return;
    // The sum covers the whole scene: 2600 m gives 3120, so km is 3, and with reportedKm_ at 2
    // only 1 is added to the mission.
    iDistance = static_cast<int>(std::ceil(static_cast<double>(distanceTravelled) * 1.2));
    const int km = iDistance / 1000;
    // KM stays at its starting value, so this replaces the total and repeated calls do not count a
    // kilometre twice.
    data->OtherData()->SetTotalKMInFreeDrive(KM + km);
    const int added = km - reportedKm_;
    if (added <= 0) return;
    // Moves on for every map, RACETRACK included, whose kilometres reach the total but no mission.
    reportedKm_ = km;
    switch (GameModeManager::Instance()->GetActiveMap()) {
        case GameModeManager::Map::CITY:
            missions->AddValue(DailyMissionsManager::MissionType::DriveKmInFreeRideModeInCityMap, added);
            break;
        case GameModeManager::Map::MOUNTAIN:
            missions->AddValue(DailyMissionsManager::MissionType::DriveKmInFreeRideModeInMountainMap, added);
            break;
        case GameModeManager::Map::RACETRACK:
            break;
    }
}

void KMCalculator::OnDestroy() {
    Process();
}
