/*
 * Passes a spoiler's new id or active flag to StoreAndReport together with the field to be
 * written.
 */
#include "SystemsAndManagers/SaveSystem/CarSpoiler.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

void CarSpoiler::SetId(std::optional<std::string> value) {
    StoreAndReport(id_, std::move(value));
}
void CarSpoiler::SetIsActive(bool value) {
    StoreAndReport(isActive_, value);
}

}  // namespace SaveSystemDataArchitecture
