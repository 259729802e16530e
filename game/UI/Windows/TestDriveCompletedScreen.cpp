/*
 * Closes a test drive with a summary of the car. The hub's openTestDriveCompletedscreen event runs
 * TestDriveFinished, which puts the car into its garage state, writes the figures from the
 * controller, rigidbody and car info, and fades the menu in. A missing text, manager, body or car
 * info affects its own figure without stopping the rest. OnClickMainMenuButton then ends the
 * running effects and loads the main menu scene.
 */
#include "UI/Windows/TestDriveCompletedScreen.h"

#include "Car/CarInfo.h"
#include "Car/VehicleController.h"
#include "Core/SceneLoader.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Game/ParkingSensorManager.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {
std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}

std::string Number(float value) {
    return NumberFormat::EnUS().Format(value);
}

void Write(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// A figure line: the bullet, the localized name, ": " and the value.
std::string Line(const std::string& key, const std::string& value) {
    return std::string(TestDriveCompletedScreen::kLinePrefix) + Localized(key) + ": " + value;
}
}  // namespace

float TestDriveCompletedScreen::SummaryMass(const std::string& carName, float bodyMass) {
    // Table order decides when several entries match. The search is case-sensitive and finds the
    // text anywhere: a name containing "AE86" gives 1000 whatever bodyMass is, while "ae86" falls
    // through to bodyMass.
    for (const auto& entry : kMassOverrides)
        if (carName.find(entry.nameContains) != std::string::npos) return entry.mass;
    return bodyMass;
}

void TestDriveCompletedScreen::TestDriveFinished(VehicleController& carController,
                                                 const std::shared_ptr<const CarInfo>& carInfo) {
    carController.isGarageScene = true;
    carController.SetVehicleForGarage();
    engine::ui::CanvasGroup* group =
        finishMenu ? finishMenu->GetComponent<engine::ui::CanvasGroup>() : nullptr;
    // Made transparent before anything is activated, so the menu doesn't flash at full opacity
    // ahead of its fade.
    if (group) group->SetAlpha(0);
    ShowContent(true);

    GameModeManager* modes = GameModeManager::Instance();
    // Reads 0s when there is no game mode manager.
    Write(testDurationText,
          Localized("testDuration") + ": " + std::to_string(modes ? modes->testDriveTime : 0) + "s");
    Write(maxSpeedText, Line("maxSpeed", Number(carController.maxSpeed) + kSpeedUnit));
    Write(maxTorqueText, Line("torque", Number(carController.engineTorque)));
    Write(brakeText, Line("brake", Number(carController.brakeTorque)));
    const engine::Rigidbody* body = carController.gameObject().GetComponent<engine::Rigidbody>();
    // A car without a rigidbody shows 0 unless its name has an override; without car info the
    // body's mass is used.
    const float mass = SummaryMass(carInfo ? carInfo->carName : "", body ? body->mass() : 0);
    Write(massText, Line("mass", Number(mass) + " KG"));
    Write(gearsText, Line("gears", std::to_string(carController.gears.size())));
    // Unlike the other figures, this line has no localized label, just the bullet and the enum
    // value's name.
    Write(drivetrainText, kLinePrefix + std::string(EnumName(carController.wheelTypeChoise).value_or("")));

    if (!finishMenu) return;
    finishMenu->SetActive(true);
    if (group) engine::tween::Fade(*group, 1, kFadeSeconds).SetEase(engine::tween::Ease::InOutQuad);
}

void TestDriveCompletedScreen::OnClickMainMenuButton() {
    // The time scale is global, so a slowed or stopped value would carry over into the main menu.
    if (engine::Time::timeScale() != 1.0f) engine::Time::SetTimeScale(1);
    InGameManager* hub = InGameManager::Instance();
    // Tweens and sensor sounds are ended before the scene change, while the car and the sensor
    // manager can still be reached.
    if (hub && hub->localVehicleBehaviour) hub->localVehicleBehaviour->DestroySignalTweens();
    if (auto* sensors = ParkingSensorManager::Instance()) sensors->DestroySounds();
    if (auto* loader = SceneLoader::Instance()) loader->ChangeScene(std::string("MainMenu"));
}

void TestDriveCompletedScreen::SubscribeInGameManager(InGameManager& inGameManager) {
    // Registered under this, the key that UnsubscribeInGameManager removes; the handler must not
    // outlive the screen.
    inGameManager.openTestDriveCompletedscreen.Add(
        this, [this](VehicleController& vehicle, const std::shared_ptr<const CarInfo>& carInfo) {
            TestDriveFinished(vehicle, carInfo);
        });
}

void TestDriveCompletedScreen::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openTestDriveCompletedscreen.Remove(this);
}
