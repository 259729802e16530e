#pragma once
#include "UI/MainMenu/TuningMenuBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The category menu of the tuning garage: one button per tuning menu.
class TuningMenuCustomizations : public TuningMenuBase {
public:
    engine::Ref<engine::ui::Button> spoilersButton;
    // Shown for a car that takes no spoiler.
    engine::Ref<engine::ui::Text> notAvailableText;

    void OnMenuShow() override;
};
