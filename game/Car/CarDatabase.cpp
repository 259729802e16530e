#include "Car/CarDatabase.h"

int CarDatabase::GetIndexById(const std::string& carId) const {
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i].ResourcesName() == carId) return static_cast<int>(i);
    return -1;
}

void from_json(const engine::Json& j, CarDatabase& database) {
    database.cars = j.value("cars", std::vector<ResourcesObject<engine::GameObject>>());
    database.carsForTutorial = j.value("carsForTutorial", std::vector<std::string>());
}
