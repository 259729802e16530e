#pragma once
#include <string>
#include <vector>

#include "Utilities/CustomDropdownItem.h"
#include "Utilities/CustomOptionData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// A drop-down list whose entries each carry their own font: the caption shows the chosen entry,
// a click on it opens or closes the list, and choosing an entry closes the list.
class CustomDropdown : public engine::Component {
public:
    // Raised with the index and the entry object (none before the list was built) of every choice
    // made with notification, also of the entry already chosen.
    using CustomDropdownEvent = engine::Event<int, CustomDropdownItem*>;

    std::vector<CustomOptionData> options;
    // The open list: the entries are made in it.
    engine::Ref<engine::GameObject> template_;
    // The caption.
    engine::Ref<engine::ui::Text> text;
    int _value = 0;
    std::vector<engine::Ref<CustomDropdownItem>> dropdownItemList;
    // Resource path of the entry template (an object with a CustomDropdownItem).
    std::string itemTemplate;
    CustomDropdownEvent onValueChanged;

    int Value() const { return _value; }
    // Chooses the entry and notifies; an index outside the options is ignored with a log line.
    void Value(int index);
    void SetValueWithoutNotify(int index);
    // Makes the entry objects again from the options, one under the other from the list's top.
    void UpdateView();
    // A click on the caption.
    void OnPointerClick();

    void Start() override;

private:
    void Choose(int index, bool notify);
    void ShowCaption();
};
