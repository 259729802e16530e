#pragma once
// A list of options of which one is chosen.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Text;

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        SpriteHandle image;
    };

    UIEvent<int> onValueChanged;
    // The Text that shows the chosen option.
    Ref<Text> captionText;

    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    // Index of the chosen option.
    int value() const { return value_; }
    // Chooses an option (clamped to the list); the listeners hear of a change.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the chosen option's text in the caption.
    void RefreshShownValue();

    // A player opens the list and picks an option; returns whether the dropdown took it.
    bool Choose(int index);

private:
    int Clamp(int index) const;
    std::vector<OptionData> options_;
    int value_ = 0;
};

}  // namespace engine::ui
