#pragma once
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/ScreenBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class InGameScreenButtons;

// The end of a failed parking or drift level: the reason and the Gold price of skipping the
// level. It stops game time; the screen buttons' continue, restart, skip and main-menu actions set
// it going again. A continue reward closes it.
class ParkingAndDriftFailScreen : public ScreenBase<ParkingAndDriftFailScreen>, public InGamePartner {
public:
    engine::Ref<engine::ui::Text> failReasonText;
    engine::Ref<engine::ui::Text> skipLevelPriceText;
    engine::Ref<engine::ui::Button> skipLevelButton;

    // The localized "reason", ": " and the text of the reason's key.
    void ChangeFailReasonText(const std::string& reason);
    // Closes a pause menu over it first, shows the skip price, applies the level interstitial rule
    // and sets the time scale to 0.
    void Open();
    void Close();

    Place PartnerPlace() const override { return Place::ParkingAndDriftFailScreen; }
    // Adds or removes Open and ChangeFailReasonText on the hub's lists.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
    // Adds or removes Close on the screen buttons' close list (a continue reward was granted).
    void SubscribeParkingAndDriftFailScreen(InGameScreenButtons& screenButtons);
    void UnsubscribeParkingAndDriftFailScreen(InGameScreenButtons& screenButtons);
};
