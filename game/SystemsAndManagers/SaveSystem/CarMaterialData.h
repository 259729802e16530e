#pragma once
#include <memory>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "SystemsAndManagers/SaveSystem/SerializableColor.h"

namespace SaveSystemDataArchitecture {

// One paint of a car: colour, metallic and smoothness (glass and neon use the colour only).
class CarMaterialData {
public:
    // -1 means not set.
    float Metallic() const { return metallic_.Get(); }
    void SetMetallic(float value) { metallic_.Set(value); }
    float Smoothness() const { return smoothness_.Get(); }
    void SetSmoothness(float value) { smoothness_.Set(value); }
    // A zero colour is created when read while absent.
    const std::shared_ptr<SerializableColor>& MainColor();
    void SetMainColor(std::shared_ptr<SerializableColor> value);

    // True for the same object, or for equal metallic, smoothness and colour; false for an absent one.
    bool Equals(const std::shared_ptr<CarMaterialData>& other) const;
    // Both absent: equal; one absent: not; otherwise Equals.
    static bool AreEqual(const std::shared_ptr<CarMaterialData>& x,
                         const std::shared_ptr<CarMaterialData>& y);
    // Defined for paints that hold a colour.
    int GetHashCode() const;

    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "Metallic", metallic_);
        VisitField(v, "Smoothness", smoothness_);
        v.Member(
            "MainColor", [this]() -> const auto& { return MainColor(); },
            [this](auto x) { SetMainColor(std::move(x)); });
    }

private:
    Reported<float> metallic_{-1};
    Reported<float> smoothness_{0};
    std::shared_ptr<SerializableColor> mainColor_;
};

}  // namespace SaveSystemDataArchitecture
