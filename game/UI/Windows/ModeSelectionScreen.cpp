/*
 * Opens the screen for the chosen mode and reports the choice to analytics. Parking, drift and
 * free drive open their screens directly. Multiplayer may first need a region search, whose answer
 * arrives in OnRegionSearched, so the lobby is opened either there or at once from the click.
 */
#include "UI/Windows/ModeSelectionScreen.h"

#include "Core/ServerRegion.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/SaveSystem/NetworkData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/DriftLevelsScreen.h"
#include "UI/Windows/FreeDriveMapSelectionScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/ParkingLevelsScreen.h"
#include "Utilities/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/platform/Network.h"
#include "engine/realtime/RealtimeService.h"

using GameMode = GameModeManager::GameMode;

void ModeSelectionScreen::SendModeEvent(GameMode mode) {
    // A mode without an enum name is sent as its number, so the event still goes out.
    const auto name = EnumName(mode);
    PluginCenter::Send(
        AnalyticsEvents::SelectModeFromMainMenu,
        {AnalyticsEvents::Mode, name ? std::string(*name) : std::to_string(static_cast<int>(mode))});
}

bool ModeSelectionScreen::OpenScreenByName(const std::string& name) {
    ScreenManager* manager = ScreenManager::Instance();
    // A missing manager ends in the same error log and false as an unknown name.
    if (manager)
        for (const auto& screen : manager->screens)
            if (screen && screen->id == name) {
                manager->ChangeScreen(screen.get());
                return true;
            }
    engine::Log::Error("Window Not Found: " + name);
    return false;
}

void ModeSelectionScreen::OnClickParkingButton() {
    MenuHelpers::Play(ClipType::Forward);
    ParkingLevelsScreen::Instance()->Open();
    SendModeEvent(GameMode::PARKING);
}

void ModeSelectionScreen::OnClickDriftButton() {
    MenuHelpers::Play(ClipType::Forward);
    DriftLevelsScreen::Instance()->Open();
    SendModeEvent(GameMode::DRIFT);
}

void ModeSelectionScreen::OnClickFreeDriveButton() {
    MenuHelpers::Play(ClipType::Forward);
    FreeDriveMapSelectionScreen::Instance()->Open();
    SendModeEvent(GameMode::FREEDRIVE);
}

void ModeSelectionScreen::OnClickMultiplayerButton() {
    // Sent before the network test, so a click made offline is reported too.
    SendModeEvent(GameMode::MULTIPLAYER);
    MenuHelpers::Play(ClipType::Forward);
    if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
        MenuHelpers::Notify("networkError2");
        return;
    }
    // Built on the first click that gets this far and kept, so later clicks pass the same
    // callback. The reference is tested before use because the answer can come later.
    if (!regionSearchCallback_) {
        engine::Ref<ModeSelectionScreen> self(this);
        regionSearchCallback_ = [self](bool isNeccesaryCheck, bool isSuccessful) {
            if (self) self->OnRegionSearched(isNeccesaryCheck, isSuccessful);
        };
    }
    GameNetworkManager* network = GameNetworkManager::Instance();
    // When the search is under way, OnRegionSearched carries on from here; otherwise the lobby
    // opens at once with the region already saved.
    if (network && network->FindBestRegion(regionSearchCallback_))
        DialogSystem::ShowLoading(MenuHelpers::Localized("FindingBestRegion"));
    else
        OpenScreenByName(MultiplayerModeScreenName);
}

void ModeSelectionScreen::OnRegionSearched(bool isNeccesaryCheck, bool isSuccessful) {
    DialogSystem::HideLoading();
    // Such an answer only closes the loading indicator and leaves this screen in place. A failed
    // search goes on to the lobby with Europe saved.
    if (!isNeccesaryCheck) return;
    if (!isSuccessful)
        if (auto data = SaveSystem::PlayerData())
            data->NetworkData()->SetServerRegion(ServerRegion::Region::Europe);
    OpenScreenByName(MultiplayerModeScreenName);
    // The lobby's create and join menus connect anew through ReconnectToNetwork, so a connection
    // still up is not needed.
    if (engine::realtime::Realtime::IsConnected()) engine::realtime::Realtime::Disconnect();
}

void ModeSelectionScreen::OnClickBackButton() {
    MenuHelpers::Play(ClipType::Back);
    MainScreen::Instance()->Open();
}
