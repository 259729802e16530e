/*
 * Finds cars by id in a list of resource entries and builds them from the template at the entry's
 * path. The Instantiate overloads all lead to Build, which throws when it cannot deliver a car,
 * while the lookups report a miss as -1, false or null. The list itself is filled by from_json.
 */
#include "Car/CarDatabase.h"

#include <stdexcept>

#include "Car/CarTemplates.h"
#include "Utilities/Extensions.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"

int CarDatabase::GetIndexById(const std::string& carId) const {
    // The first match wins, so a later entry with a duplicate id is not reached.
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i].ResourcesName() == carId) return static_cast<int>(i);
    return -1;
}

engine::GameObject& CarDatabase::Build(const std::string& carId, const engine::Vector3* position,
                                       const engine::Quaternion* rotation, engine::Transform* parent) const {
    const int index = GetIndexById(carId);
    if (index < 0) throw std::invalid_argument("CarDatabase.Instantiate: " + carId);
    const std::string path = cars[static_cast<size_t>(index)].ResourcesURL();
    // Must precede Instantiate, which looks the path up among the templates.
    CarTemplates::EnsureRegistered();
    // Rotation is dereferenced whenever position is set, so callers pass both or neither.
    engine::GameObject* car = position ? engine::Templates::Instantiate(path, *position, *rotation, parent)
                                       : engine::Templates::Instantiate(path, parent);
    if (!car) throw std::invalid_argument("CarDatabase.Instantiate: no template at " + path);
    return Extensions::SetName(*car, carId);
}

engine::GameObject& CarDatabase::Instantiate(const std::string& carId) const {
    return Build(carId, nullptr, nullptr, nullptr);
}

engine::GameObject& CarDatabase::Instantiate(const std::string& carId, engine::Transform* parent) const {
    return Build(carId, nullptr, nullptr, parent);
}

engine::GameObject& CarDatabase::Instantiate(const std::string& carId, engine::Vector3 position,
                                             engine::Quaternion rotation) const {
    return Build(carId, &position, &rotation, nullptr);
}

engine::GameObject& CarDatabase::Instantiate(const std::string& carId, engine::Vector3 position,
                                             engine::Quaternion rotation, engine::Transform* parent) const {
    return Build(carId, &position, &rotation, parent);
}

bool CarDatabase::IsCarPath(const std::string& resourcesUrl) const {
    // Keeps an empty path from matching an entry whose own URL is empty.
    if (resourcesUrl.empty()) return false;
    for (const auto& car : cars)
        if (car.ResourcesURL() == resourcesUrl) return true;
    return false;
}

std::shared_ptr<const CarInfo> CarDatabase::GetCarInfo(const std::string& carId) const {
    const int index = GetIndexById(carId);
    if (index < 0) return nullptr;
    // The car's template path is also read as JSON here; its "car" object names the info resource
    // under "carInfo". A missing step on the way gives null.
    auto data = engine::Resources::LoadJson(cars[static_cast<size_t>(index)].ResourcesURL());
    if (!data || !data->is_object() || !data->contains("car")) return nullptr;
    const std::string infoPath = data->at("car").value("carInfo", std::string());
    if (infoPath.empty()) return nullptr;
    return engine::Resources::Load<CarInfo>(infoPath);
}

// A missing key gives an empty list, replacing what the database held.
void from_json(const engine::Json& j, CarDatabase& database) {
    database.cars = j.value("cars", std::vector<ResourcesObject<engine::GameObject>>());
    database.carsForTutorial = j.value("carsForTutorial", std::vector<std::string>());
}
