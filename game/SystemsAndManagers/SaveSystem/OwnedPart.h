#pragma once
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// A part owned for a car: which catalogue part it is and whether it is fitted. The record format
// keeps it under three names, one class for each: CarWheel, CarSpoiler and CarDrivetrain.
class OwnedPart {
public:
    // Catalogue id of the part.
    const std::optional<std::string>& Id() const { return id_.Get(); }
    void SetId(std::optional<std::string> value) { id_.Set(std::move(value)); }
    // The part is fitted to the car.
    bool IsActive() const { return isActive_.Get(); }
    void SetIsActive(bool value) { isActive_.Set(value); }

    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "Id", id_);
        VisitField(v, "IsActive", isActive_);
    }

private:
    Reported<std::optional<std::string>> id_;
    Reported<bool> isActive_{false};
};

}  // namespace SaveSystemDataArchitecture
