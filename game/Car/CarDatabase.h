#pragma once
#include <string>
#include <vector>

#include "Utilities/ResourcesObject.h"
#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

// The car catalogue (data asset "CarDatabase"): which car templates exist, in catalogue order.
class CarDatabase : public ScriptableObjectSingletonComponent<CarDatabase> {
public:
    // References to the car templates; a reference's ResourcesName is the car id.
    std::vector<ResourcesObject<engine::GameObject>> cars;
    // The only cars the garage offers while the main-menu tutorial runs.
    std::vector<std::string> carsForTutorial;

    // The position of the first car whose id is carId, or -1.
    int GetIndexById(const std::string& carId) const;
};

void from_json(const engine::Json& j, CarDatabase& database);
