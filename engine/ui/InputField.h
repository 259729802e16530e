#pragma once
// A text field the player types into.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Text;

class InputField : public Selectable {
public:
    // Heard after every change of the text (once per typed character).
    UIEvent<const std::string&> onValueChanged;
    // Heard when the player finishes editing.
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text, cut to the character limit; the listeners hear of a change.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // The most characters the field holds; 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value);
    // The Text that shows the field's text, kept in step with it when set.
    Ref<Text> textComponent;

    bool isFocused() const;
    // A player taps the field and types: each character that still fits is added and heard by
    // onValueChanged. Returns whether the field took the input.
    bool Type(const std::string& characters);
    // A player presses return or taps elsewhere: onEndEdit hears the text. Returns whether the
    // field was being edited.
    bool EndEdit();

private:
    void Store(std::string value);
    std::string text_;
    int characterLimit_ = 0;
    bool editing_ = false;
};

}  // namespace engine::ui
