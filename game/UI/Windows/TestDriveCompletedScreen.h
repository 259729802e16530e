#pragma once
#include <array>
#include <memory>
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/ScreenBase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class CarInfo;
class VehicleController;

// The end of a test drive: the car is held still and a summary of its technical figures fades in,
// with one button back to the main menu.
class TestDriveCompletedScreen : public ScreenBase<TestDriveCompletedScreen>, public InGamePartner {
public:
    // Each figure line after the first starts with a bullet and a blank.
    static constexpr const char* kLinePrefix = "\u2022 ";
    static constexpr const char* kSpeedUnit = "km/h";
    static constexpr float kFadeSeconds = 0.5f;
    // Cars whose summary shows a fixed mass in place of their body's: the first entry whose text
    // the car's name contains.
    struct MassOverride {
        const char* nameContains;
        float mass;
    };
    static constexpr std::array<MassOverride, 2> kMassOverrides{{{"AE86", 1000}, {"Tofas", 950}}};

    // The summary panel, with a canvas group.
    engine::Ref<engine::GameObject> finishMenu;
    engine::Ref<engine::ui::Text> testDurationText, maxSpeedText, maxTorqueText, brakeText, massText,
        gearsText, drivetrainText;

    // The mass the summary shows for a car: its override by name, else its body's.
    static float SummaryMass(const std::string& carName, float bodyMass);

    void TestDriveFinished(VehicleController& carController, const std::shared_ptr<const CarInfo>& carInfo);
    void OnClickMainMenuButton();

    Place PartnerPlace() const override { return Place::TestDriveCompletedScreen; }
    // Adds or removes TestDriveFinished on the hub's list.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
};
