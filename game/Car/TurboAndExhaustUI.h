#pragma once
#include <array>

#include "Car/CarUpgradeManager.h"
#include "Car/StageRowUI.h"
#include "Utilities/EnumTraits.h"
#include "engine/ui/Text.h"

class TuningMenuTurboAndExhaust;

// A row of the turbo and exhaust menu: the turbo or the exhaust upgrade of one stage.
class TurboAndExhaustUI : public StageRowUI {
public:
    enum class Type : int { Turbo = 0, Exhaust = 1 };

    engine::Ref<TuningMenuTurboAndExhaust> tuningMenuTurboAndExhaust;
    Type type = Type::Turbo;
    // Shown when the car takes no part of this row's kind.
    engine::Ref<engine::ui::Text> notAvailableText;

    // The table row of the stage; none when the table has none.
    const CarUpgradeManager::TurboOrExhaustUpgrade* GetUpgrade() const;
    std::optional<Cost> StageCost() const override;
    void OnClick() { Highlight(); }
    void OnClickUpgrade() override;

protected:
    std::string HeaderText() const override;
    void Highlight() override;
};
