/*
 * Pairs an optional car id with a count of remaining test drives and exposes both to visitors by
 * name.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// The test drives left for one car that has been test-driven.
class TestDriveCar {
public:
    const std::optional<std::string>& CarId() const { return carId_.Get(); }
    void SetCarId(std::optional<std::string> value) { carId_.Set(std::move(value)); }
    // Test drives still allowed.
    int AvailableTestDriveCount() const { return availableTestDriveCount_.Get(); }
    void SetAvailableTestDriveCount(int value) { availableTestDriveCount_.Set(value); }

    // Both fields are passed by reference, so a visitor can fill them as well as read them.
    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "CarId", carId_);
        VisitField(v, "AvailableTestDriveCount", availableTestDriveCount_);
    }

private:
    // A fresh record names no car and allows 0 drives, so both values have to be set.
    Reported<std::optional<std::string>> carId_;
    Reported<int> availableTestDriveCount_{0};
};

}  // namespace SaveSystemDataArchitecture
