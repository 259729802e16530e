#pragma once
#include "Car/StageRowUI.h"

class TuningMenuEngine;

// A row of the engine menu: one engine stage, whose gain is more torque and more top speed.
class EngineUI : public StageRowUI {
public:
    engine::Ref<TuningMenuEngine> tuningMenuEngine;

    std::optional<Cost> StageCost() const override;
    // The shown car's torque and top speed times the stage's percentages, rounded up.
    int CalculateExtraTorqueForThisEngine() const;
    int CalculateExtraSpeedForThisEngine() const;
    // The row's button: highlights it with its gain.
    void OnClickEngine() { Highlight(); }
    void OnClickUpgrade() override;

protected:
    std::string HeaderText() const override;
    void Highlight() override;
};
