#pragma once
#include <vector>

#include "Car/EngineUI.h"
#include "UI/MainMenu/TuningMenuStages.h"

// The engine stages of the car being tuned. Stages the factory engine already counts as are not
// offered, and opening the menu lifts the saved stage to them for free.
class TuningMenuEngine : public TuningMenuStages {
public:
    std::vector<engine::Ref<EngineUI>> engines;

    void UpdateUI() override;
    void OnClickAnyUpgradeButton(int stage);
    void UpgradeCompleted(bool isSuccess);
    // The gains of the row under the cursor, shown in the panel.
    void AdjustExtraVariablesForInfoPanel(int extraTorque, int extraSpeed);
};
