#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MainMenu/GarageType.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CarBehaviour;

// The garage of the main menu: the car models it shows (each made once from the catalogue and kept
// for the scene's life), the one car shown now, dressed from its snapshot each time it is shown,
// stepping through the cars of the current garage, and the switch between the three garages behind
// a fade of the screen.
class GarageManager : public SingletonComponent<GarageManager> {
public:
    // One garage of the scene: its type and the root of its surroundings.
    struct GarageInfo {
        GarageType garageType = GarageType::MyGarage;
        engine::Ref<engine::GameObject> garageSceneObject;
    };

    // One car model made in the garage.
    class Loadedcar {
    public:
        engine::Ref<engine::GameObject> carObject;
        // The car's CarBehaviour, looked up on the car object at first use.
        ::CarBehaviour* CarBehaviour();
        // The car id: the name of the car's information.
        std::string CarId();

    private:
        engine::Ref<::CarBehaviour> carBehaviour;
    };
    using LoadedcarPtr = std::shared_ptr<Loadedcar>;

    // Authored.
    engine::Ref<engine::Transform> carsSpawnParent;
    std::vector<GarageInfo> garages;

    // Car models by car id; the map only grows.
    std::map<std::string, LoadedcarPtr> loadedCars;
    GarageType currentGarage = GarageType::MyGarage;
    // Ids of the owned cars in saved order, rebuilt on entering MyGarage.
    std::vector<std::string> carsHave;
    // Ids of the catalogue cars not owned, in catalogue order, rebuilt on entering CarStore.
    std::vector<std::string> carsDontHave;
    // The car shown now; none before the first ShowCar.
    LoadedcarPtr currentHoveredCar;

    // Shows the car, making its model first when the garage has none. Throws the catalogue's
    // "CarDatabase.Instantiate: <id>" for a car it does not hold; nothing is stored then.
    void ShowCar(const std::string& carId);
    // Hides every model, dresses this one from the saved record (else the factory defaults) and
    // shows it at the spawn point.
    void ShowCar(const LoadedcarPtr& model);
    // The previous (left) or next car of the browsing list, wrapping round at both ends; nothing
    // with no car shown, a list of fewer than two cars, or a shown car that is not in the list.
    void NextOrPreviousCar(bool left);
    // Forced: switches at once. Otherwise nothing for the garage shown now (onCompleted does not
    // run), and a fade to black, the switch on the dispatcher's next pass and a fade back for
    // another one. Throws "GarageManager.ChangeGarage: <garage>" when no entry of `garages` has
    // the type.
    void ChangeGarage(GarageType garage, bool forceChange, std::function<void()> onCompleted);
    // Shows the car that fits the garage just entered; called by ChangeGarage only.
    void OnGarageChanged();

private:
    // The list the arrows step through.
    std::vector<std::string> BrowsingList() const;
    void SwitchTo(GarageType garage);
};
