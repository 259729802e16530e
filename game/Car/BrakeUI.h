#pragma once
#include "Car/StageRowUI.h"

class TuningMenuBrakes;

// A row of the brake menu: one brake stage, whose gain is its extra brake torque.
class BrakeUI : public StageRowUI {
public:
    engine::Ref<TuningMenuBrakes> tuningMenuBrakes;

    std::optional<Cost> StageCost() const override;
    void OnClickBrake() { Highlight(); }
    void OnClickUpgrade() override;

protected:
    std::string HeaderText() const override;
    void Highlight() override;
};
