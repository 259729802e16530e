/*
 * Passes a new wheel id or active flag to StoreAndReport with the member that holds it, moving the
 * text.
 */
#include "SystemsAndManagers/SaveSystem/CarWheel.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

void CarWheel::SetId(std::optional<std::string> value) {
    StoreAndReport(id_, std::move(value));
}
void CarWheel::SetIsActive(bool value) {
    StoreAndReport(isActive_, value);
}

}  // namespace SaveSystemDataArchitecture
