#pragma once
// Sizes its element to the preferred size of the Text on the same object when the layout is rebuilt.
#include "engine/core/Component.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode value) { horizontalFit_ = value; }
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode value) { verticalFit_ = value; }

    // Applies the fit to the element's size (LayoutRebuilder calls it).
    void SetLayout();

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine::ui
