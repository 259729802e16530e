/*
 * Shows the gas control that matches the saved setting, and holds back the base class's start-up
 * until Initializer reports that it is initialized.
 */
#include "UI/Game/MobileDriveButtons.h"

#include "Core/Initializer.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"

void MobileDriveButtons::ChooseGasPedal() {
    auto data = SaveSystem::PlayerData();
    // Without player data both controls keep their present state.
    if (!data) return;
    const auto kind = data->SettingsData()->GasPedalType();
    if (normalGasPedalButton) normalGasPedalButton->gameObject().SetActive(false);
    if (gradualGasPedalSlider) gradualGasPedalSlider->gameObject().SetActive(false);
    // If the chosen control isn't set, both stay hidden.
    if (kind == SettingsPreferences::GasPedal::Normal && normalGasPedalButton)
        normalGasPedalButton->gameObject().SetActive(true);
    else if (kind == SettingsPreferences::GasPedal::Gradual && gradualGasPedalSlider)
        gradualGasPedalSlider->gameObject().SetActive(true);
}

void MobileDriveButtons::Start() {
    if (!Initializer::Initialized) return;
    engine::MobileDriveButtonsBase::Start();
}
