/*
 * Keeps the chosen index valid for the option list and the caption in step with both. Changes of
 * the list or the choice lead to RefreshShownValue; a player's Choose goes through SetValue, the
 * one path that notifies listeners.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Text.h"

namespace engine::ui {

int Dropdown::Clamp(int index) const {
    // With three options, -1 becomes 0 and 7 becomes 2; an empty list gives 0.
    if (options_.empty() || index < 0) return 0;
    return index >= static_cast<int>(options_.size()) ? static_cast<int>(options_.size()) - 1 : index;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    int c = Clamp(index);
    // Compared after clamping, so an index past the end notifies nobody when the last option is
    // already chosen.
    if (c == value_) return;
    value_ = c;
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamp(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->SetText(options_.empty() ? std::string() : options_[value_].text);
}

bool Dropdown::Choose(int index) {
    if (!IsReachable() || index < 0 || index >= static_cast<int>(options_.size())) return false;
    SetValue(index);
    return true;
}

}  // namespace engine::ui
