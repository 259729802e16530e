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
    const std::optional<std::string>& CarId() const { return carId_; }
    void SetCarId(std::optional<std::string> value);
    // Test drives still allowed.
    int AvailableTestDriveCount() const { return availableTestDriveCount_; }
    void SetAvailableTestDriveCount(int value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "CarId", [this] { return CarId(); },
            [this](std::optional<std::string> x) { SetCarId(std::move(x)); });
        v.Member(
            "AvailableTestDriveCount", [this] { return AvailableTestDriveCount(); },
            [this](int x) { SetAvailableTestDriveCount(x); });
    }

private:
    std::optional<std::string> carId_;
    int availableTestDriveCount_ = 0;
};

}  // namespace SaveSystemDataArchitecture
