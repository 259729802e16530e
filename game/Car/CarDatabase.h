#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Car/CarInfo.h"
#include "Utilities/ResourcesObject.h"
#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The car catalogue (data asset "CarDatabase"): which car templates exist, in catalogue order.
class CarDatabase : public ScriptableObjectSingletonComponent<CarDatabase> {
public:
    // References to the car templates; a reference's ResourcesName is the car id.
    std::vector<ResourcesObject<engine::GameObject>> cars;
    // The only cars the garage offers while the main-menu tutorial runs.
    std::vector<std::string> carsForTutorial;

    // The position of the first car whose id is carId, or -1.
    int GetIndexById(const std::string& carId) const;

    // A copy of the car's template, named exactly the car id, at the given world position and
    // rotation and under the given parent where given. Throws std::invalid_argument
    // "CarDatabase.Instantiate: <id>" for a car the catalogue does not hold; nothing is created.
    engine::GameObject& Instantiate(const std::string& carId) const;
    engine::GameObject& Instantiate(const std::string& carId, engine::Transform* parent) const;
    engine::GameObject& Instantiate(const std::string& carId, engine::Vector3 position,
                                    engine::Quaternion rotation) const;
    engine::GameObject& Instantiate(const std::string& carId, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Transform* parent) const;

    // Whether a resource path (as another player's car spawn names it) is the path of a catalogue car.
    bool IsCarPath(const std::string& resourcesUrl) const;

    // The car information the car's template carries, read without building the car; none when the
    // catalogue, the template or its information is missing.
    std::shared_ptr<const CarInfo> GetCarInfo(const std::string& carId) const;

private:
    engine::GameObject& Build(const std::string& carId, const engine::Vector3* position,
                              const engine::Quaternion* rotation, engine::Transform* parent) const;
};

void from_json(const engine::Json& j, CarDatabase& database);
