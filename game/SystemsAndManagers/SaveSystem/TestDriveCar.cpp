/*
 * Passes the car's id and its remaining count to StoreAndReport; the count is stored as given,
 * without a range check.
 */
#include "SystemsAndManagers/SaveSystem/TestDriveCar.h"

namespace SaveSystemDataArchitecture {

void TestDriveCar::SetCarId(std::optional<std::string> value) {
    StoreAndReport(carId_, std::move(value));
}
void TestDriveCar::SetAvailableTestDriveCount(int value) {
    StoreAndReport(availableTestDriveCount_, value);
}

}  // namespace SaveSystemDataArchitecture
