#pragma once
#include <string>
#include <vector>

#include "Car/WheelUI.h"
#include "UI/MainMenu/TuningMenuBase.h"
#include "Utilities/ColorPicker.h"
#include "Utilities/ScrollRectEnsureVisible.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

// The wheel sets of the car being tuned, their rim colour and the front and rear camber. A wheel
// set under the cursor is previewed; one not owned yet for this car can be bought or watched for,
// an owned one fitted. Colour and camber are saved when the menu closes. The camera looks at the
// wheel while the menu is open.
class TuningMenuWheels : public TuningMenuBase {
public:
    engine::Ref<ColorPicker> colorPicker;
    engine::Ref<engine::ui::Slider> frontCamberSlider, rearCamberSlider;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<ScrollRectEnsureVisible> scrollRectEnsureVisible;
    engine::Vector2 actionButtonsOffset{0, 154};
    std::vector<engine::Ref<WheelUI>> wheels;
    engine::Ref<WheelUI> hoveredWheel;
    bool subscribed = false;

    void OnMenuShow() override;
    void OnMenuClose() override;
    void OnClickedBackButton() override;
    void Subscribe();
    // Puts the cursor on the wheel set (centring the list on it with snap) and previews it; an id
    // without a row hovers nothing and previews nothing.
    void HoverWheelButton(const std::string& wheelId, bool snap);
    void UpdateActionButtons();
    void OnClickAnyWheel(const std::string& wheelId);
    void OnClickBuyButton();
    void OnPurchase(bool isSuccess);
    void OnClickSelectButton();
    void OnClickWatchVideoButton();
    void OnChangedColorPicker(engine::Color color);
    void OnChangedFrontCamberSlider(float value);
    void OnChangedRearCamberSlider(float value);
    void UpdateCambers();
    // Puts the camber sliders on the car's factory values.
    void OnClickResetButton();

    void Awake() override { Subscribe(); }

private:
    // Unlocks and fits the wheel set for the car, refreshes the list and counts the mission.
    void Obtain(const std::string& wheelId);
};
