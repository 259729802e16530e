#include "UI/Windows/GarageScreen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Car/CarBehaviour.h"
#include "Car/CarDatabase.h"
#include "Car/CarInfo.h"
#include "Car/VehicleController.h"
#include "Core/CurrencyTransaction.h"
#include "Core/SceneLoader.h"
#include "MainMenu/GarageManager.h"
#include "MainMenu/MainMenuCameraAligner.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuBase.h"
#include "UI/Windows/MainScreen.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/kits/TextCase.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

namespace ext = SaveSystemExtensions;
using MenuHelpers::Localized;
using MenuHelpers::Play;

namespace {
const ext::CarList& Cars() {
    return SaveSystem::PlayerData()->Cars();
}

bool TutorialActive() {
    auto* tutorial = MainMenuTutorialManager::Instance();
    return tutorial && tutorial->isTutorialActive;
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}
template <typename T>
void Show(const engine::Ref<T>& component, bool show) {
    if (component) component->gameObject().SetActive(show);
}

std::string Number(float value) {
    return NumberFormat::EnUS().Format(value);
}

std::string Upper(std::string_view name) {
    return engine::kits::TextCase::ToUpper(std::string(name));
}
}  // namespace

// ---- Buttons

void GarageScreen::OnClickAnyChangeGarageButton(GarageType garageCode) {
    Play(ClipType::Forward);
    ChangeGarage(garageCode, false);
}

void GarageScreen::OnClickLeftRightButton(bool left) {
    Play(ClipType::Forward);
    GarageManager::Instance()->NextOrPreviousCar(left);
    UpdateGarageUI();
}

void GarageScreen::OnClickBuyButton() {
    Play(ClipType::Forward);
    auto* garage = GarageManager::Instance();
    if (garage->currentGarage == GarageType::Tuning) {
        buyButtonExtraActions.Invoke();
        return;
    }
    const CarInfo* info = ShownCarInfo();
    if (!info) return;
    engine::Ref<GarageScreen> self(this);
    CurrencyTransaction::Instance()->SendPurchaseRequest(info->cost(), [self](bool isSuccess) {
        if (self) self->OnPurchaseCar(isSuccess);
    });
}

void GarageScreen::OnPurchaseCar(bool isSuccess) {
    if (!isSuccess) return;
    const CarInfo* info = ShownCarInfo();
    if (!info) return;
    const std::string carName = info->carName;
    PluginCenter::Send(AnalyticsEvents::PurchaseCar(carName));
    ext::UnlockCar(Cars(), carName);
    ext::SetSelectedCar(Cars(), carName);
    if (TutorialActive()) MainMenuTutorialManager::Instance()->BuyCarOnTutorial();
    MenuHelpers::CountMission(DailyMissionsManager::MissionType::BuyANewCar);
    ChangeGarage(GarageType::MyGarage, false);
}

void GarageScreen::OnClickSelectButton() {
    Play(ClipType::Forward);
    auto* garage = GarageManager::Instance();
    if (garage->currentGarage == GarageType::Tuning) {
        selectButtonExtraActions.Invoke();
        return;
    }
    if (!garage->currentHoveredCar) return;
    ext::SetSelectedCar(Cars(), garage->currentHoveredCar->CarId());
    UpdateGarageUI();
}

void GarageScreen::OnClickWatchVideoButton() {
    Play(ClipType::Forward);
    if (GarageManager::Instance()->currentGarage == GarageType::Tuning) watchVideoButtonExtraActions.Invoke();
}

void GarageScreen::OnClickRemoveButton() {
    Play(ClipType::Forward);
    if (GarageManager::Instance()->currentGarage == GarageType::Tuning) removeButtonExtraActions.Invoke();
}

void GarageScreen::OnClickTestDriveButton() {
    Play(ClipType::Forward);
    auto* garage = GarageManager::Instance();
    ::CarBehaviour* behaviour =
        garage->currentHoveredCar ? garage->currentHoveredCar->CarBehaviour() : nullptr;
    if (!behaviour || !behaviour->carInfo) return;
    std::shared_ptr<const CarInfo> info = behaviour->carInfo;
    engine::Ref<GarageScreen> self(this);
    ADSManager::Instance()->ShowRewarded([self, info](bool isRewarded) {
        if (!isRewarded) {
            MenuHelpers::Notify("couldNotGetReward");
            return;
        }
        ext::AddTestCarTimes(SaveSystem::PlayerData()->TestDriveCars(), info->carName,
                             info->maxTestDrivesAllowed);
        auto& modes = engine::Ref<GameModeManager>(GameModeManager::Instance()).deref();
        modes.map = GameModeManager::Map::RACETRACK;
        modes.gameMode = GameModeManager::GameMode::TESTDRIVE;
        modes.testDriveTime = info->testDriveDuration;
        modes.testDriveCarId = info->carName;
        engine::Ref<SceneLoader>(SceneLoader::Instance()).deref().ChangeScene("Map_RaceTrack");
    });
}

void GarageScreen::OnHeadLightToggleChanged(bool) {
    UpdateHeadLight();
}

void GarageScreen::OnClickAnyChangeTuningMenuButton(TuningMenuType menuCode) {
    Play(ClipType::Forward);
    ChangeTuningMenu(menuCode);
}

// ---- The screen

void GarageScreen::OnShow(const WindowData& data) {
    WindowBase::OnShow(data);
    SetActiveBuyButton(false);
    Show(selectButton, false);
    Show(watchAdButton, false);
    Show(removeButton, false);
    if (auto* camera = MainMenuCameraAligner::Instance())
        camera->ChangeCameraSmoothly(MainMenuCameraAligner::CameraPosition::Default, true);
    const auto& cars = Cars();
    ChangeGarage(!cars || cars->empty() ? GarageType::CarStore : GarageType::MyGarage, true);
}

void GarageScreen::ChangeGarage(GarageType garage, bool force) {
    auto& manager = engine::Ref<GarageManager>(GarageManager::Instance()).deref();
    const GarageType previous = manager.currentGarage;
    engine::Ref<GarageScreen> self(this);
    manager.ChangeGarage(garage, force, [self, garage, force, previous] {
        if (!self) return;
        self->UpdateGarageUI();
        if (!force && previous == garage) return;
        if (garage == GarageType::Tuning) {
            self->ChangeTuningMenu(TuningMenuType::Customizations);
            return;
        }
        const TuningMenuType open = self->currentTuningMenu;
        self->currentTuningMenu = TuningMenuType::Customizations;
        self->CloseTuningMenu();
        self->ExitFromCustomizationsMenu(false, open);
        auto* manager = GarageManager::Instance();
        if (garage == GarageType::CarStore && manager && manager->currentHoveredCar)
            manager->ShowCar(manager->currentHoveredCar->CarId());
    });
    if (!force && previous == garage) return;
    const std::pair<engine::Ref<engine::ui::Button>*, engine::Ref<engine::ui::Text>*> tabs[] = {
        {&myGarageButton, &myGarageButtonText},
        {&carStoreButton, &carStoreButtonText},
        {&tuningButton, &tuningButtonText},
    };
    for (int i = 0; i < 3; ++i) {
        const bool active = static_cast<GarageType>(i) == garage;
        if (auto& button = *tabs[i].first; button && button->image())
            button->image()->SetColor(active ? activeMenuButtonImageColor : inactiveMenuButtonImageColor);
        if (auto& text = *tabs[i].second)
            text->SetColor(active ? activeMenuButtonTextColor : inactiveMenuButtonTextColor);
    }
}

const CarInfo* GarageScreen::ShownCarInfo() {
    auto* garage = GarageManager::Instance();
    if (!garage || !garage->currentHoveredCar) return nullptr;
    ::CarBehaviour* behaviour = garage->currentHoveredCar->CarBehaviour();
    return behaviour ? behaviour->carInfo.get() : nullptr;
}

void GarageScreen::UpdateGarageUI() {
    onUpdateGarageUI.Invoke();
    auto* garage = GarageManager::Instance();
    if (!garage) {
        engine::Log::Error("[GarageScreen] [UpdateGarageUI] The scene has no garage");
        return;
    }
    SetActiveBuyButton(false);
    Show(watchAdButton, false);
    Show(selectButton, false);
    Show(removeButton, false);

    const auto& cars = Cars();
    const ext::CarPtr selected = ext::GetSelectedCar(cars);
    if ((garage->currentGarage == GarageType::MyGarage && !selected) || !garage->currentHoveredCar) {
        garage->ChangeGarage(GarageType::CarStore, true, nullptr);
        return;
    }
    ::CarBehaviour* behaviour = garage->currentHoveredCar->CarBehaviour();
    VehicleController* controller = behaviour ? behaviour->CarController() : nullptr;
    const CarInfo* info = behaviour ? behaviour->carInfo.get() : nullptr;
    if (!info || !controller) {
        engine::Log::Error("[GarageScreen] [UpdateGarageUI] The shown car has no information or controller");
        return;
    }

    if (myGarageButton) myGarageButton->SetInteractable(cars && !cars->empty());
    if (carStoreButton) carStoreButton->SetInteractable(!IsAllCarsUnlocked());
    if (tuningButton) tuningButton->SetInteractable(selected != nullptr);

    const bool browsing = garage->currentGarage != GarageType::Tuning;
    Show(leftButton, browsing);
    Show(rightButton, browsing);
    Show(carInfoPanel, browsing);
    Show(headLightToggle, browsing);
    UpdateHeadLight();

    const std::string shownId = garage->currentHoveredCar->CarId();
    switch (garage->currentGarage) {
        case GarageType::MyGarage: {
            Show(selectButton, true);
            SetActiveBuyButton(false);
            Show(watchAdButton, false);
            Show(testDriveButton, false);
            const bool isSelected = selected->Id() && *selected->Id() == shownId;
            if (selectButton) selectButton->SetInteractable(!isSelected);
            if (selectButtonText)
                selectButtonText->SetText(isSelected ? Localized("selected") : Localized("select"));
            UpdateCarInfoPanel(*info, *controller);
            break;
        }
        case GarageType::CarStore: {
            Show(watchAdButton, false);
            Show(selectButton, false);
            SetActiveBuyButton(true);
            if (TutorialActive()) {
                Show(testDriveButton, false);
            } else {
                Show(testDriveButton, true);
                int left = 0;
                ext::CanThisCarTesteableForLocalPlayer(SaveSystem::PlayerData()->TestDriveCars(),
                                                       info->carName, info->maxTestDrivesAllowed, left);
                if (testDriveButton) testDriveButton->SetInteractable(left > 0);
                if (testDriveButtonText)
                    testDriveButtonText->SetText(Localized("testDrive") + " " + std::to_string(left) + "/" +
                                                 std::to_string(info->maxTestDrivesAllowed));
            }
            SetBuyButtonUI(info->cost(), info->isNew, true);
            UpdateCarInfoPanel(*info, *controller);
            break;
        }
        case GarageType::Tuning:
            hoveredCarSavedData = ext::GetCar(cars, shownId);
            Show(selectButton, false);
            Show(watchAdButton, false);
            SetActiveBuyButton(false);
            Show(testDriveButton, false);
            break;
    }
}

bool GarageScreen::IsAllCarsUnlocked() {
    std::vector<std::string> left;
    for (const auto& entry : CarDatabase::Instance()->cars) left.push_back(entry.ResourcesName());
    if (const auto& cars = Cars())
        for (const auto& car : *cars) {
            if (!car || !car->Id()) continue;
            auto found = std::find(left.begin(), left.end(), *car->Id());
            if (found != left.end()) left.erase(found);
        }
    return left.empty();
}

void GarageScreen::UpdateHeadLight() {
    auto* garage = GarageManager::Instance();
    if (!garage || !garage->currentHoveredCar || !headLightToggle) return;
    if (::CarBehaviour* behaviour = garage->currentHoveredCar->CarBehaviour())
        if (VehicleController* controller = behaviour->CarController())
            controller->lowBeamHeadLightsOn = headLightToggle->isOn();
}

void GarageScreen::UpdateCarInfoPanel(const CarInfo& info, VehicleController& controller) {
    if (carTypeText) carTypeText->SetText(Upper(EnumName(info.carType).value_or("")));
    if (maxSpeedText) maxSpeedText->SetText(Number(controller.maxSpeed) + " km/h");
    if (torqueText) torqueText->SetText(Number(controller.engineTorque) + " N/m");
    if (brakeText) brakeText->SetText(Number(controller.brakeTorque));
    const engine::Rigidbody* body = controller.rigid();
    if (massText)
        massText->SetText(Localized("mass") + ": " +
                          std::to_string(body ? engine::Mathf::CeilToInt(body->mass()) : 0) + " KG");
    if (gearsText) gearsText->SetText(Localized("gears") + ": " + std::to_string(controller.gears.size()));
    if (wheelChoiceText) wheelChoiceText->SetText(Upper(EnumName(controller.wheelTypeChoise).value_or("")));

    namespace tw = engine::tween;
    auto slide = [](tw::Tween& tween, const engine::Ref<engine::ui::Slider>& slider, float to) {
        tween.Kill();
        if (!slider) return;
        engine::Ref<engine::ui::Slider> target = slider;
        tween = tw::To([target] { return target ? target->value() : 0.0f; },
                       [target](float v) {
                           if (target) target->SetValue(v);
                       },
                       to, 0.4f)
                    .SetEase(tw::Ease::InOutQuad)
                    .SetTarget(*slider);
    };
    slide(maxSpeedTween, maxSpeedSlider, controller.maxSpeed);
    slide(torqueTween, torqueSlider, controller.engineTorque);
    slide(brakeTween, brakeSlider, controller.brakeTorque);
}

void GarageScreen::SetBuyButtonUI(const std::optional<Cost>& cost, bool activeNew, bool activeLock) {
    if (!cost) return;
    if (buyButtonCostText && buyButtonCostImage)
        CurrencyTransaction::Instance()->SetCurrencyUI(*buyButtonCostText, *buyButtonCostImage, *cost);
    if (buyButtonNewText) buyButtonNewText->SetEnabled(activeNew);
    if (buyButtonLockImage) buyButtonLockImage->SetEnabled(activeLock);
}

void GarageScreen::SetActiveBuyButton(bool active) {
    Show(buyButton, active);
}

// ---- Tuning sub-menus

GarageScreen::TuningMenu* GarageScreen::FindTuningMenu(TuningMenuType menu) {
    for (auto& entry : tuningMenus)
        if (entry.menu == menu) return &entry;
    return nullptr;
}

void GarageScreen::ChangeTuningMenu(TuningMenuType menu) {
    for (auto& entry : tuningMenus) {
        if (entry.menu == menu) {
            Show(entry.panel, true);
            if (entry.tuningMenuScript) entry.tuningMenuScript->OnMenuShow();
        } else {
            Show(entry.panel, false);
        }
    }
    currentTuningMenu = menu;
}

void GarageScreen::CloseTuningMenu() {
    for (auto& entry : tuningMenus) Show(entry.panel, false);
}

void GarageScreen::ExitFromCustomizationsMenu(bool openCustomizations,
                                              std::optional<TuningMenuType> tuningMenuToClose) {
    if (TuningMenu* entry = FindTuningMenu(tuningMenuToClose.value_or(currentTuningMenu)))
        if (entry->tuningMenuScript) entry->tuningMenuScript->OnMenuClose();
    if (openCustomizations) ChangeTuningMenu(TuningMenuType::Customizations);
    if (!tuningMenuToClose) SetActiveBuyButton(false);
}

void GarageScreen::OnClickBackButton() {
    Play(ClipType::Back);
    if (currentTuningMenu == TuningMenuType::Customizations) {
        MainScreen::Instance()->Open();
        return;
    }
    if (TuningMenu* entry = FindTuningMenu(currentTuningMenu))
        if (entry->tuningMenuScript) entry->tuningMenuScript->OnClickedBackButton();
    ExitFromCustomizationsMenu(true, std::nullopt);
    auto& garage = engine::Ref<GarageManager>(GarageManager::Instance()).deref();
    if (garage.currentHoveredCar) garage.ShowCar(garage.currentHoveredCar->CarId());
}

void GarageScreen::OnClosedAfterAnimation() {
    if (currentTuningMenu == TuningMenuType::Customizations) return;
    ExitFromCustomizationsMenu(true, std::nullopt);
    auto* garage = GarageManager::Instance();
    if (garage && garage->currentHoveredCar) garage->ShowCar(garage->currentHoveredCar->CarId());
}
