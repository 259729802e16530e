#pragma once
#include <optional>
#include <string>

namespace SaveSystemDataArchitecture {

// A drivetrain owned for a car ("FWD", "RWD" or "AWD").
class CarDrivetrain {
public:
    // Catalogue id of the part.
    const std::optional<std::string>& Id() const { return id_; }
    void SetId(std::optional<std::string> value);
    // The part is fitted to the car.
    bool IsActive() const { return isActive_; }
    void SetIsActive(bool value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "Id", [this] { return Id(); }, [this](std::optional<std::string> x) { SetId(std::move(x)); });
        v.Member(
            "IsActive", [this] { return IsActive(); }, [this](bool x) { SetIsActive(x); });
    }

private:
    std::optional<std::string> id_;
    bool isActive_ = false;
};

}  // namespace SaveSystemDataArchitecture
