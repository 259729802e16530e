/*
 * Links the entry's button to its dropdown; the index is read at the click, not when the listener
 * is added.
 */
#include "Utilities/CustomDropdownItem.h"

#include "Utilities/CustomDropdown.h"

void CustomDropdownItem::Start() {
    if (!button) button = GetComponent<engine::ui::Button>();
    if (!button) return;
    engine::Ref<CustomDropdownItem> self(this);
    button->onClick.AddListener(this, [self] {
        if (self && self->dropdown) self->dropdown->Value(self->index);
    });
}
