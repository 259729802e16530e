#pragma once
#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/InGameInterfaceBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The test drive's heads-up interface: the time left, hidden in the drive's last second.
class TestDriveInterface : public InGameInterfaceBase<TestDriveInterface>, public InGamePartner {
public:
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<engine::ui::Text> timerText;

    // The drive's length is not shown.
    void Open(float time);
    void UpdateTimerText(float timeLeft);

    Place PartnerPlace() const override { return Place::TestDriveInterface; }
    // Adds or removes Open and UpdateTimerText on the hub's test-drive lists.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
};
