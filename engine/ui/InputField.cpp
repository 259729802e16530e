/*
 * Keeps the field's text, its display and the editing state together. Text changes go through
 * Store, which updates textComponent; SetText and Type notify only afterwards, so listeners find
 * the new value in place. Type starts editing and takes the event system's selection, and EndEdit
 * gives up both.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : s) {
        // Bytes of the form 10xxxxxx continue a character, so C3 A9 stays one piece. At the very
        // start such a byte opens a piece of its own, as there is none to extend.
        if ((c & 0xC0) != 0x80 || out.empty())
            out.emplace_back(1, static_cast<char>(c));
        else
            out.back() += static_cast<char>(c);
    }
    return out;
}

std::string Limit(const std::string& s, int limit) {
    if (limit <= 0) return s;
    auto chars = Characters(s);
    if (static_cast<int>(chars.size()) <= limit) return s;
    std::string out;
    for (int i = 0; i < limit; ++i) out += chars[i];
    return out;
}
}  // namespace

void InputField::Store(std::string value) {
    text_ = std::move(value);
    if (textComponent) textComponent->SetText(text_);
}

void InputField::SetText(const std::string& value) {
    std::string limited = Limit(value, characterLimit_);
    if (limited == text_) return;
    Store(std::move(limited));
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    Store(Limit(value, characterLimit_));
}

void InputField::SetCharacterLimit(int value) {
    characterLimit_ = value < 0 ? 0 : value;
    SetTextWithoutNotify(text_);
}

bool InputField::isFocused() const {
    auto* es = EventSystem::current();
    return editing_ && (!es || es->currentSelectedGameObject() == &gameObject());
}

bool InputField::Type(const std::string& characters) {
    if (!IsReachable()) return false;
    editing_ = true;
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
    for (const std::string& c : Characters(characters)) {
        // Recounted for each character, because a listener may have changed the text or the limit.
        if (characterLimit_ > 0 && static_cast<int>(Characters(text_).size()) >= characterLimit_) break;
        Store(text_ + c);
        onValueChanged.Invoke(text_);
    }
    return true;
}

bool InputField::EndEdit() {
    if (!editing_) return false;
    // Cleared before the listeners run, so an EndEdit call from one of them returns false.
    editing_ = false;
    if (auto* es = EventSystem::current())
        if (es->currentSelectedGameObject() == &gameObject()) es->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
    return true;
}

}  // namespace engine::ui
