#pragma once
#include <vector>

#include "Car/TurboAndExhaustUI.h"
#include "UI/MainMenu/TuningMenuStages.h"

// The turbo and exhaust upgrades of the car being tuned; a car that takes neither shows their rows
// locked, without price, with the not-available text.
class TuningMenuTurboAndExhaust : public TuningMenuStages {
public:
    std::vector<engine::Ref<TurboAndExhaustUI>> turbos, exhausts;

    void UpdateUI() override;
    void OnClickAnyUpgradeButton(int stage, bool isTurbo);
    void UpgradeCompleted(bool isSuccess, bool isTurbo);
};
