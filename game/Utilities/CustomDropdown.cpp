/*
 * Keeps the caption, the entry objects and the chosen index in step. UpdateView builds the entries
 * from the options, and Start does not call it. Value and SetValueWithoutNotify both end in
 * Choose, which checks the index, closes the list and renews the caption; an entry's button comes
 * back in through Value with its own index.
 */
#include "Utilities/CustomDropdown.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

void CustomDropdown::Start() {
    if (template_) template_->SetActive(false);
    ShowCaption();
}

void CustomDropdown::ShowCaption() {
    // With no options, or an index outside them, the caption keeps what it showed before.
    if (!text || _value < 0 || _value >= static_cast<int>(options.size())) return;
    const CustomOptionData& option = options[static_cast<size_t>(_value)];
    text->SetText(option.text);
    text->SetFont(option.font);
}

void CustomDropdown::UpdateView() {
    // The old entry objects go first, otherwise a second call would leave them in the list under
    // the new ones.
    for (auto& item : dropdownItemList)
        if (item) engine::Destroy(item->gameObject());
    dropdownItemList.clear();
    if (!template_) return;
    for (size_t i = 0; i < options.size(); ++i) {
        engine::GameObject* object = engine::Instantiate(itemTemplate, &template_->transform());
        CustomDropdownItem* item = object ? object->GetComponent<CustomDropdownItem>() : nullptr;
        if (!item) {
            engine::Log::Error("[CustomDropdown] [UpdateView] No entry template at " + itemTemplate);
            // Later entries would use the same template, so the loop stops here; entries already
            // made stay.
            return;
        }
        if (item->text) {
            item->text->SetText(options[i].text);
            item->text->SetFont(options[i].font);
        }
        item->dropdown = this;
        item->index = static_cast<int>(i);
        object->SetName("Dropdown Item [ " + std::to_string(i) + " ]");
        // One under the other from the top of the list.
        auto& rect = engine::ui::RectTransform::Of(*object);
        const float height = rect.sizeDelta().y;
        // For a list 200 high with entries 40 high, top is 80 and the entries sit at y 80, 40 and
        // 0.
        const float top = engine::ui::RectTransform::Of(template_.deref()).rect().height / 2 - height / 2;
        rect.SetAnchoredPosition({0, top - height * static_cast<float>(i)});
        object->SetActive(true);
        dropdownItemList.emplace_back(item);
    }
}

void CustomDropdown::Value(int index) {
    Choose(index, true);
}

void CustomDropdown::SetValueWithoutNotify(int index) {
    Choose(index, false);
}

void CustomDropdown::Choose(int index, bool notify) {
    if (index < 0 || index >= static_cast<int>(options.size())) {
        engine::Log::Warning("[CustomDropdown] [Choose] Index " + std::to_string(index) + " is outside the " +
                             std::to_string(options.size()) + " entries");
        return;
    }
    if (template_) template_->SetActive(false);
    // Has to be set before ShowCaption, which reads it, and before listeners run, so that they see
    // the new choice.
    _value = index;
    ShowCaption();
    if (!notify) return;
    CustomDropdownItem* entry = nullptr;
    for (auto& item : dropdownItemList)
        if (item && item->index == index) entry = item.get();
    onValueChanged.Invoke(index, entry);
}

void CustomDropdown::OnPointerClick() {
    if (template_) template_->SetActive(!template_->activeSelf());
}
