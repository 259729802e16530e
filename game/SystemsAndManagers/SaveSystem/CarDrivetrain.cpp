/*
 * Passes a drivetrain's new id or active flag to StoreAndReport together with the field that is to
 * hold it.
 */
#include "SystemsAndManagers/SaveSystem/CarDrivetrain.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

void CarDrivetrain::SetId(std::optional<std::string> value) {
    StoreAndReport(id_, std::move(value));
}
void CarDrivetrain::SetIsActive(bool value) {
    StoreAndReport(isActive_, value);
}

}  // namespace SaveSystemDataArchitecture
