/*
 * Turns trigger contacts with a parking bay into the status held by ParkingManager. Enter and exit
 * events set and clear flags through Mark, and Update weighs these flags and the car's speed each
 * frame, then has the manager show the result. The flags change only on such events or when
 * ParkingManager resets them.
 */
#include "Game/ParkingDetector.h"

#include <string>

#include "Car/CarBehaviour.h"
#include "Car/VehicleController.h"
#include "Core/SceneDeterminer.h"
#include "Game/ParkingManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void ParkingDetector::Awake() {
    const GameModeManager* modes = GameModeManager::Instance();
    SetEnabled(SceneDeterminer::SceneType() != SceneType::MainMenu && modes &&
               modes->GetActiveMode() == GameModeManager::GameMode::PARKING);
}

void ParkingDetector::Start() {
    // If neither the hub nor a parent supplies a car, the controller stays null and Update leaves
    // out the speed test.
    if (InGameManager* hub = InGameManager::Instance(); hub && hub->localVehicleBehaviour)
        carController = hub->localVehicleBehaviour->CarController();
    else if (auto* car = GetComponentInParent<CarBehaviour>())
        carController = car->CarController();
}

// Border lines are told apart by object name, the inside by tag. Each flag holds only the latest
// event, not a number of contacts.
void ParkingDetector::Mark(engine::Collider& other, bool value) {
    const engine::GameObject& object = other.gameObject();
    if (object.tag() == kPlayerTag) return;
    const std::string& name = object.name();
    if (name == "OutsideParkingArea1") isHitting1 = value;
    if (name == "OutsideParkingArea2") isHitting2 = value;
    if (name == "OutsideParkingArea3") isHitting3 = value;
    if (name == "OutsideParkingArea4") isHitting4 = value;
    if (object.tag() == kInsideTag) isInside = value;
}

void ParkingDetector::OnTriggerEnter(engine::Collider& other) {
    Mark(other, true);
}

void ParkingDetector::OnTriggerExit(engine::Collider& other) {
    Mark(other, false);
}

void ParkingDetector::Update() {
    using Status = ParkingManager::ParkingStatus;
    ParkingManager* manager = ParkingManager::Instance();
    if (!manager) return;
    isHittingAll = isHitting1 || isHitting2 || isHitting3 || isHitting4;
    if (isInside) {
        if (isHittingAll)
            manager->ChangeParkingStatus(Status::ParkBetter);
        else if (carController && carController->speed > 1.0f)
            manager->ChangeParkingStatus(Status::SlowDownToPark);
        else if (manager->parkingStatus != Status::ParkingCompleted)
            manager->ChangeParkingStatus(Status::ParkingCanCompleted);
    } else if (!isHittingAll) {
        // Reached only when nothing is touched. A car on a line but not inside keeps its previous
        // status.
        manager->ChangeParkingStatus(Status::NotParking);
    }
    // Called every frame; the manager acts only when the status has changed.
    manager->ChangeParkingSprite(manager->parkingStatus);
}
