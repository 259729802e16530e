#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Core/Cost.h"
#include "UI/MainMenu/CarUpdateInfoPanel.h"
#include "UI/MainMenu/TuningMenuBase.h"
#include "engine/core/Object.h"

class StageRowUI;

// What the engine, gearbox, brake and turbo/exhaust menus share: rows of stages bought strictly in
// order, with the statistics panel showing the gain of the stage under the cursor.
class TuningMenuStages : public TuningMenuBase {
public:
    engine::Ref<CarUpdateInfoPanel> carInfoPanel;

    // Opens the menu, writes the car's figures and sets every row's state.
    void OnMenuShow() override;
    virtual void UpdateUI() = 0;

protected:
    // Runs between the base opening and the first refresh (the gearbox sets its sliders here).
    virtual void OnOpening() {}
    // The row's state against the saved stage: bought up to it, purchasable next, locked after.
    static void ShowState(StageRowUI& row, int savedStage);
    // Asks to pay for a stage; a stage without a table row (no cost) is logged and not sold.
    void Buy(const std::optional<Cost>& cost, const std::string& what, std::function<void()> onPaid);
    // After a bought stage: the gains cleared, the figures rewritten and the rows refreshed.
    void AfterUpgrade();
    void RefreshPanel();
};
