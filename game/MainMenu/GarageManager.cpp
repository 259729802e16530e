/*
 * Chooses and shows one car model for the garage that is open. ChangeGarage leads to SwitchTo,
 * directly when forced or else through the screen fader and the main-thread queue, and SwitchTo
 * ends in OnGarageChanged, which picks the car from the saved records or the catalogue. Showing a
 * car ends in the ShowCar overload that takes a model, where currentHoveredCar is set, and the
 * arrows step on from that car. A garage with nothing to show can pass control to another one
 * inside the same call.
 */
#include "MainMenu/GarageManager.h"

#include <algorithm>
#include <stdexcept>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarCustomizationPackData.h"
#include "Car/CarDatabase.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/ScreenFader.h"
#include "UI/Windows/GarageScreen.h"
#include "Utilities/MainThreadDispatcher.h"
#include "engine/core/Log.h"

namespace ext = SaveSystemExtensions;

namespace {
bool TutorialActive() {
    auto* tutorial = MainMenuTutorialManager::Instance();
    return tutorial && tutorial->isTutorialActive;
}

void RefreshGarageScreen() {
    GarageScreen::Instance()->UpdateGarageUI();
}
}  // namespace

CarBehaviour* GarageManager::Loadedcar::CarBehaviour() {
    if (!carBehaviour && carObject) carBehaviour = carObject->GetComponent<::CarBehaviour>();
    return carBehaviour.get();
}

std::string GarageManager::Loadedcar::CarId() {
    ::CarBehaviour* behaviour = CarBehaviour();
    // The id is empty when the car object, its behaviour or its car information is missing.
    return behaviour && behaviour->carInfo ? behaviour->carInfo->carName : std::string();
}

void GarageManager::ShowCar(const std::string& carId) {
    LoadedcarPtr model;
    if (auto it = loadedCars.find(carId); it != loadedCars.end()) {
        model = it->second;
    } else {
        engine::GameObject& car = CarDatabase::Instance()->Instantiate(
            carId, engine::Vector3::zero(), engine::Quaternion::identity(), carsSpawnParent.get());
        model = std::make_shared<Loadedcar>();
        model->carObject = &car;
        loadedCars.emplace(carId, model);
    }
    ShowCar(model);
}

void GarageManager::ShowCar(const LoadedcarPtr& model) {
    // This hides the model about to be shown as well, so its customization is applied before
    // SetActive reveals it.
    for (auto& [id, loaded] : loadedCars)
        if (loaded->carObject) loaded->carObject->SetActive(false);
    CarCustomizationPackData snapshot;
    snapshot.Load(model->CarId());
    if (::CarBehaviour* behaviour = model->CarBehaviour())
        if (auto* applier = behaviour->CarCustomizationApplier()) applier->ApplyAll(snapshot);
    engine::GameObject& car = model->carObject.deref();
    // Local zero is the spawn parent's own place; the reset undoes any move or turn made since the
    // model was last shown.
    car.transform().SetLocalPosition(engine::Vector3::zero());
    car.transform().SetLocalRotation(engine::Quaternion::identity());
    car.SetActive(true);
    currentHoveredCar = model;
}

std::vector<std::string> GarageManager::BrowsingList() const {
    if (TutorialActive()) return CarDatabase::Instance()->carsForTutorial;
    // Tuning steps through carsHave too, as filled by the last entry to MyGarage.
    return currentGarage == GarageType::CarStore ? carsDontHave : carsHave;
}

void GarageManager::NextOrPreviousCar(bool left) {
    if (!currentHoveredCar) return;
    const std::vector<std::string> list = BrowsingList();
    if (list.size() < 2) return;
    auto found = std::find(list.begin(), list.end(), currentHoveredCar->CarId());
    if (found == list.end()) return;
    const int last = static_cast<int>(list.size()) - 1;
    // With four cars, left from index 0 gives -1 and wraps to 3; right from 3 gives 4 and wraps to
    // 0.
    int index = static_cast<int>(found - list.begin()) + (left ? -1 : 1);
    if (index < 0) index = last;
    if (index > last) index = 0;
    ShowCar(list[static_cast<size_t>(index)]);
}

void GarageManager::SwitchTo(GarageType garage) {
    auto entry = std::find_if(garages.begin(), garages.end(),
                              [garage](const GarageInfo& info) { return info.garageType == garage; });
    // Checked before anything is changed, so a garage without an entry leaves currentGarage as it
    // was.
    if (entry == garages.end())
        throw std::runtime_error("GarageManager.ChangeGarage: " +
                                 std::string(EnumName(garage).value_or("?")));
    if (entry->garageSceneObject) entry->garageSceneObject->SetActive(true);
    // Must be set before OnGarageChanged, which branches on it and may start a further switch
    // itself.
    currentGarage = garage;
    OnGarageChanged();
}

void GarageManager::ChangeGarage(GarageType garage, bool forceChange, std::function<void()> onCompleted) {
    if (forceChange) {
        SwitchTo(garage);
        if (onCompleted) onCompleted();
        return;
    }
    if (garage == currentGarage) return;
    // The callbacks run after this call has returned, when the manager may be gone with its scene.
    // They hold a Ref instead of the bare pointer, and the queued one tests it before use.
    engine::Ref<GarageManager> self(this);
    ScreenFader::Fade(true, [self, garage, onCompleted] {
        MainThreadDispatcher::Instance()->Enqueue([self, garage, onCompleted] {
            if (!self) return;
            self->SwitchTo(garage);
            // Runs once the new garage's car has been settled and before the fade back starts.
            if (onCompleted) onCompleted();
            ScreenFader::Fade(false, nullptr);
        });
    });
}

void GarageManager::OnGarageChanged() {
    const ext::CarList& cars = SaveSystem::PlayerData()->Cars();
    ext::CarPtr record;
    switch (currentGarage) {
        case GarageType::Tuning:
            // An owned car on show stays when tuning opens; a store car that was only being looked
            // at gives way to the selected one.
            if (currentHoveredCar && ext::CheckCarIsUnlocked(cars, currentHoveredCar->CarId())) {
                ShowCar(currentHoveredCar->CarId());
                return;
            }
            record = ext::GetSelectedCar(cars);
            break;
        case GarageType::CarStore: {
            carsDontHave.clear();
            for (const auto& entry : CarDatabase::Instance()->cars) {
                std::string id = entry.ResourcesName();
                if (!ext::CheckCarIsUnlocked(cars, id)) carsDontHave.push_back(std::move(id));
            }
            if (!carsDontHave.empty()) {
                // While the tutorial runs the arrows step through its cars, so it shows one of them.
                std::string first = carsDontHave.front();
                if (TutorialActive())
                    for (const auto& id : CarDatabase::Instance()->carsForTutorial)
                        if (std::find(carsDontHave.begin(), carsDontHave.end(), id) != carsDontHave.end()) {
                            // The first tutorial car not yet owned wins; when all of them are
                            // owned, the front of carsDontHave stays.
                            first = id;
                            break;
                        }
                ShowCar(first);
                return;
            }
            // Every car is owned. The garage needs a selected car to go back to, and without a car
            // shown the screen's refresh would send it to the store again.
            if (!ext::GetSelectedCar(cars)) {
                // The first saved car becomes the selected one, so it must exist and carry an id;
                // otherwise the store stays open with whatever was shown before.
                if (!cars || cars->empty() || !(*cars)[0] || !(*cars)[0]->Id()) {
                    engine::Log::Error("[GarageManager] [OnGarageChanged] No car to show");
                    return;
                }
                ext::SetSelectedCar(cars, *(*cars)[0]->Id());
            }
            if (currentHoveredCar) RefreshGarageScreen();
            // Forced, because this already runs inside a switch: the nested one finishes before
            // the outer one calls its onCompleted.
            ChangeGarage(GarageType::MyGarage, true, nullptr);
            return;
        }
        case GarageType::MyGarage:
            carsHave.clear();
            if (cars)
                for (const auto& car : *cars)
                    if (car && car->Id()) carsHave.push_back(*car->Id());
            // An owned car on show is kept, for example on the way back from tuning; with none, or
            // one not owned, the selected car is used.
            if (currentHoveredCar && currentHoveredCar->carObject &&
                ext::CheckCarIsUnlocked(cars, currentHoveredCar->CarId()))
                record = ext::GetCar(cars, currentHoveredCar->CarId());
            else
                record = ext::GetSelectedCar(cars);
            break;
    }
    // Only Tuning and MyGarage get here, since the CarStore case returns on each of its paths.
    // With no usable record, as with an empty save, the player is sent to the store.
    if (record && record->Id())
        ShowCar(*record->Id());
    else
        ChangeGarage(GarageType::CarStore, true, nullptr);
}
