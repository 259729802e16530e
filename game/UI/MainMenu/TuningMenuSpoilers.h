#pragma once
#include <string>
#include <vector>

#include "Car/SpoilerUI.h"
#include "UI/MainMenu/TuningMenuBase.h"
#include "Utilities/ColorPicker.h"
#include "Utilities/ScrollRectEnsureVisible.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ScrollRect.h"

// The spoilers of the car being tuned and their colour, or none. A spoiler under the cursor is
// previewed; one not owned yet for this car can be bought or watched for, an owned one fitted or
// taken off. The colour is saved when the menu closes. The camera looks at the spoiler meanwhile.
class TuningMenuSpoilers : public TuningMenuBase {
public:
    engine::Ref<ColorPicker> colorPicker;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<ScrollRectEnsureVisible> scrollRectEnsureVisible;
    engine::Vector2 actionButtonsOffset{0, 154};
    std::vector<engine::Ref<SpoilerUI>> spoilers;
    engine::Ref<SpoilerUI> hoveredSpoiler;
    bool subscribed = false;

    void OnMenuShow() override;
    void OnMenuClose() override;
    void OnClickedBackButton() override;
    void Subscribe();
    // Puts the cursor on the spoiler (an empty id: on none) and previews the id, so that an empty
    // one shows the car without spoiler.
    void HoverSpoilerButton(const std::string& spoilerId, bool snap);
    void UpdateActionButtons();
    void OnClickAnySpoiler(const std::string& spoilerId);
    void OnClickBuyButton();
    void OnPurchase(bool isSuccess);
    void OnClickSelectButton();
    void OnClickWatchVideoButton();
    // Takes the spoiler off: the car has none fitted.
    void OnClickRemoveButton();
    void OnChangedColorPicker(engine::Color color);

    void Awake() override { Subscribe(); }

private:
    void Obtain(const std::string& spoilerId);
};
