#pragma once
#include "Car/StageRowUI.h"

class TuningMenuGearbox;

// A row of the gearbox menu: one gearbox stage, whose gain is a shorter gear shift.
class GearboxUI : public StageRowUI {
public:
    engine::Ref<TuningMenuGearbox> tuningMenuGearbox;

    std::optional<Cost> StageCost() const override;
    // The shown car's gear shifting delay times the stage's percentage.
    float CalculatedLessShiftingTimeForThisEngine() const;
    void OnClickGearbox() { Highlight(); }
    void OnClickUpgrade() override;

protected:
    std::string HeaderText() const override;
    void Highlight() override;
};
