/*
 * Handles the clicks of the home screen: the handlers play a sound, apart from exit, and then open
 * another screen through its singleton. Only the drive and car pack clicks depend on a condition.
 */
#include "UI/Windows/MainScreen.h"

#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/ModeSelectionScreen.h"
#include "UI/Windows/RamadanPopup.h"
#include "UI/Windows/SettingsScreen.h"
#include "Utilities/Extensions.h"

void MainScreen::OnClickDriveButton() {
    MenuHelpers::Play(ClipType::Forward);
    auto data = SaveSystem::PlayerData();
    // Missing save data takes the same path as having no selected car: the notice appears and the
    // mode choice stays closed.
    if (data && SaveSystemExtensions::GetSelectedCar(data->Cars()))
        ModeSelectionScreen::Instance()->Open();
    else
        MenuHelpers::Notify("notHaveSelectedCar");
}

void MainScreen::OnClickGarageButton() {
    MenuHelpers::Play(ClipType::Forward);
    GarageScreen::Instance()->Open();
}

void MainScreen::OnClickSettingsButton() {
    MenuHelpers::Play(ClipType::Forward);
    SettingsScreen::Instance()->Open();
}

void MainScreen::OnClickCarPackButton() {
    MenuHelpers::Play(ClipType::Forward);
    if (RemoteData::Instance().RamadanEventActive()) RamadanPopup::Instance()->Open();
}

void MainScreen::OnClickExitButton() {
    Extensions::Quit();
}
