/*
 * Walks a player whose saved tutorial flag is unset through picking a steering control and a gas
 * pedal before driving. Start swaps the main canvas for the controls panel, the two Choose methods
 * pass each pick to the settings screen and recolour the buttons, and Continue closes the open
 * panel and shows the next menu. Closing the gas pedal panel sets the saved flag, which Start
 * reads to skip the whole sequence. Panels, buttons and screens are null-checked, so a missing one
 * is skipped.
 */
#include "SystemsAndManagers/InGameTutorialManager.h"

#include "Core/Initializer.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Game/MobileDriveButtons.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/ui/Text.h"

namespace {
// Accepts null so that callers can pass the result of ImageOf straight on, even for a button that
// is not set.
void Tint(engine::ui::Graphic* graphic, engine::Color color) {
    if (graphic) graphic->SetColor(color);
}

engine::ui::Image* ImageOf(const engine::Ref<engine::ui::Button>& button) {
    return button ? button->image() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}
}  // namespace

// Returning early leaves every panel as the scene has it, both before initialization and when
// there is no player data to read the flag from.
void InGameTutorialManager::Start() {
    if (!Initializer::Initialized) return;
    auto data = SaveSystem::PlayerData();
    if (!data || data->TutorialData()->InGameTutorialCompleted()) return;
    SetActive(mainCanvas, false);
    SetActive(controlsPanel, true);
    SetActive(background, true);
}

// All buttons and icons go white first, so at most one pair ends up highlighted whatever was
// picked before. The settings screen receives the type before the switch; a type without a case
// therefore still reaches it, but sends no analytics event and leaves everything white.
void InGameTutorialManager::ChooseControlType(SettingsPreferences::Control type) {
    using Control = SettingsPreferences::Control;
    const auto white = engine::Color::white();
    for (const auto* button : {&steeringWheelButton, &arrowsButton, &gyroButton})
        Tint(ImageOf(*button), white);
    for (const auto* icon : {&steeringWheelIcon, &arrowIcon, &gyroIcon}) Tint(icon->get(), white);

    if (auto* screen = SettingsScreen::InstanceOrNone()) screen->ChangeControl(static_cast<int>(type));

    engine::ui::Image* button = nullptr;
    engine::ui::Image* icon = nullptr;
    switch (type) {
        case Control::Tilting:
            PluginCenter::Send(AnalyticsEvents::FirstControlChoice_Tilting);
            button = ImageOf(gyroButton);
            icon = gyroIcon.get();
            break;
        case Control::Arrows:
            PluginCenter::Send(AnalyticsEvents::FirstControlChoice_Arrows);
            button = ImageOf(arrowsButton);
            icon = arrowIcon.get();
            break;
        case Control::SteeringWheel:
            PluginCenter::Send(AnalyticsEvents::FirstControlChoice_SteeringWheel);
            button = ImageOf(steeringWheelButton);
            icon = steeringWheelIcon.get();
            break;
        default:
            return;
    }
    Tint(button, selectedButtonColor);
    Tint(icon, selectedButtonColor);
}

// A value without a case returns before the toggle is recoloured and before the drive buttons are
// told of the choice.
void InGameTutorialManager::ChooseGasPedal(SettingsPreferences::GasPedal pedalType) {
    using GasPedal = SettingsPreferences::GasPedal;
    if (gradualGasPedalSlider) gradualGasPedalSlider->gameObject().SetActive(false);
    if (normalGasPedalButton) normalGasPedalButton->gameObject().SetActive(false);

    if (auto* screen = SettingsScreen::InstanceOrNone()) screen->ChangeGasPedal(static_cast<int>(pedalType));

    switch (pedalType) {
        case GasPedal::Normal:
            PluginCenter::Send(AnalyticsEvents::FirstGasPedalChoice_Normal);
            ChangeToggle(ImageOf(normalButton), ImageOf(gradualButton));
            break;
        case GasPedal::Gradual:
            PluginCenter::Send(AnalyticsEvents::FirstGasPedalChoice_Gradual);
            ChangeToggle(ImageOf(gradualButton), ImageOf(normalButton));
            break;
        default:
            return;
    }
    if (auto* buttons = MobileDriveButtons::Instance()) buttons->ChooseGasPedal();
}

// The two buttons get mirrored colours: for Normal, normalButton turns selectedButtonColor with a
// white label, while gradualButton turns white with a label in selectedButtonColor.
void InGameTutorialManager::ChangeToggle(engine::ui::Image* selected, engine::ui::Image* other) {
    const auto white = engine::Color::white();
    if (selected) {
        selected->SetColor(selectedButtonColor);
        if (auto* label = selected->GetComponentInChildren<engine::ui::Text>(true)) label->SetColor(white);
    }
    if (other) {
        other->SetColor(white);
        if (auto* label = other->GetComponentInChildren<engine::ui::Text>(true))
            label->SetColor(selectedButtonColor);
    }
}

// A null nextMenu still closes the active panel but opens nothing in its place.
void InGameTutorialManager::Continue(engine::GameObject* nextMenu) {
    if (controlsPanel && controlsPanel->activeInHierarchy()) {
        controlsPanel->SetActive(false);
        if (nextMenu) nextMenu->SetActive(true);
    }
    if (gasPedalPanel && gasPedalPanel->activeInHierarchy()) {
        gasPedalPanel->SetActive(false);
        if (nextMenu) nextMenu->SetActive(true);
        SetActive(engineStartIndicator, true);
        if (auto data = SaveSystem::PlayerData()) data->TutorialData()->SetInGameTutorialCompleted(true);
        // The background goes only when play resumes on the main canvas. The null test keeps a
        // missing nextMenu from matching a missing mainCanvas.
        if (nextMenu && nextMenu == mainCanvas.get()) SetActive(background, false);
    }
}
