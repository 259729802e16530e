#pragma once
#include <vector>

#include "Car/BrakeUI.h"
#include "UI/MainMenu/TuningMenuStages.h"

// The brake stages of the car being tuned.
class TuningMenuBrakes : public TuningMenuStages {
public:
    std::vector<engine::Ref<BrakeUI>> brakes;

    void UpdateUI() override;
    void OnClickAnyUpgradeButton(int stage);
    void UpgradeCompleted(bool isSuccess);
    void AdjustExtraVariablesForInfoPanel(int extraBrakes);
};
