/*
 * Builds one rich-text block with the figures of the hovered garage car. The garage screen's saved
 * data serves only as a sign that a car is being tuned; the numbers come from the live vehicle
 * controller. Callers set the extra fields and then call UpdateText, which appends them as green
 * gains.
 */
#include "UI/MainMenu/CarUpdateInfoPanel.h"

#include <stdexcept>
#include <string>

#include "Car/CarBehaviour.h"
#include "Car/VehicleController.h"
#include "Core/Initializer.h"
#include "MainMenu/GarageManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/GarageScreen.h"
#include "Utilities/NumberFormat.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

using MenuHelpers::Localized;

namespace {
// Opens a colour tag, so each line that uses it must add its own closing tag after the value.
constexpr const char* kValue = ": <color=#FFD700>";

// 12 gives a green "(+12)"; zero and negative values give an empty string, so losses are not
// shown.
std::string Gain(int value) {
    return value > 0 ? "<color=#46BC28> (+" + std::to_string(value) + ") </color>" : "";
}

// Turns an exception from Instance into null, which UpdateText treats as no garage screen.
GarageScreen* Garage() {
    try {
        return GarageScreen::Instance();
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

void CarUpdateInfoPanel::UpdateText() {
    // Each early return leaves the previous text standing; nothing is cleared.
    if (!Initializer::Initialized) return;
    GarageScreen* screen = Garage();
    if (!screen || !screen->hoveredCarSavedData) return;
    auto* garage = GarageManager::Instance();
    ::CarBehaviour* behaviour =
        garage && garage->currentHoveredCar ? garage->currentHoveredCar->CarBehaviour() : nullptr;
    VehicleController* car = behaviour ? behaviour->CarController() : nullptr;
    if (!car || !carInfoText) return;
    const NumberFormat& format = NumberFormat::EnUS();
    const engine::Rigidbody* body = car->rigid();
    std::string text;
    text += Localized("maxSpeed") + kValue + format.Format(car->maxSpeed) + "KM/H </color>" +
            Gain(extraSpeed) + "\n\n";
    text += Localized("torque") + kValue + format.Format(car->engineTorque) + "NM </color>" +
            Gain(extraTorque) + "\n\n";
    text += Localized("brakes") + kValue + format.Format(car->brakeTorque) + "</color>" + Gain(extraBrakes) +
            "\n\n";
    text += Localized("drivetrain") + kValue + std::string(EnumName(car->wheelTypeChoise).value_or("")) +
            "</color>\n\n";
    text += Localized("gears") + kValue + std::to_string(car->gears.size()) + "</color>\n\n";
    // Mass is rounded up, so 1200.2 shows as 1201; a car without a rigidbody shows 0.
    text += Localized("mass") + kValue + std::to_string(body ? engine::Mathf::CeilToInt(body->mass()) : 0) +
            "kg </color>\n\n";
    text += Localized("gearShiftingDelay") + kValue + format.FormatFixed(car->gearShiftingDelay, 2) +
            "s </color>";
    // The field holds a reduction as a positive number: 0.05 is shown as "(-0.05)".
    if (lessShiftTime > 0) text += "<color=#46BC28> (-" + format.FormatFixed(lessShiftTime, 2) + ") </color>";
    text += "\n\nFINAL RATIO: <color=#FFD700>" + format.FormatFixed(car->finalRatio, 2) + "</color>\n\n";
    carInfoText->SetText(text);
}

// Changes the fields only; the old gains stay on screen until UpdateText is called.
void CarUpdateInfoPanel::ResetExtras() {
    extraSpeed = 0;
    extraTorque = 0;
    extraBrakes = 0;
    lessShiftTime = 0;
}
