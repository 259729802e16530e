#pragma once
#include <string>

#include "Network/GameNetworkManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "UI/Windows/ScreenFadeAnimation.h"

// The main menu's choice of mode: parking levels, drift levels, free drive or multiplayer.
class ModeSelectionScreen : public ScreenFadeAnimation<ModeSelectionScreen> {
public:
    // The name the multiplayer lobby's screen is listed under in the screen manager.
    static constexpr const char* MultiplayerModeScreenName = "MultiplayerModeScreen";

    void OnClickParkingButton();
    void OnClickDriftButton();
    void OnClickFreeDriveButton();
    // Finds the best server region when the saved one needs it (behind the loading indicator),
    // then opens the multiplayer lobby; offline only the "networkError2" notice.
    void OnClickMultiplayerButton();
    void OnClickBackButton() override;

    // "SelectModeFromMainMenu" with the mode's name under "Mode".
    static void SendModeEvent(GameModeManager::GameMode mode);
    // Changes to the screen listed under that name; logs and does nothing when there is none.
    static bool OpenScreenByName(const std::string& name);

private:
    void OnRegionSearched(bool isNeccesaryCheck, bool isSuccessful);
    GameNetworkManager::SearchCallback regionSearchCallback_;
};
