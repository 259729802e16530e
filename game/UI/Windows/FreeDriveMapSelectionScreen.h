#pragma once
#include <string>

#include "SystemsAndManagers/GameModeManager.h"
#include "UI/Windows/ScreenFadeAnimation.h"

// The choice of the map a free drive is played on.
class FreeDriveMapSelectionScreen : public ScreenFadeAnimation<FreeDriveMapSelectionScreen> {
public:
    void ChooseFreeDrive_City();
    void ChooseFreeDrive_Mountain();
    void ChooseFreeDrive_Racetrack();
    void OnClickBackButton() override;

private:
    // A free drive has no level and no reward until an event is chosen.
    static void BeginFreeDrive(GameModeManager::Map map, const std::string& sceneName);
};
