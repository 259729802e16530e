/*
 * Decides when a new vector differs enough to mark the record changed, and formats the cached one
 * with two decimals.
 */
#include "SystemsAndManagers/SaveSystem/SerializableVector3.h"

#include "Utilities/NumberFormat.h"

namespace SaveSystemDataArchitecture {

namespace {
constexpr float kEpsilon = 0.00001f;
constexpr float kEpsilonSquared = kEpsilon * kEpsilon;
}  // namespace

bool SerializableVector3::Changed(const engine::Vector3& old, const engine::Vector3& now) {
    // A move of 0.00002 along one axis counts as changed, 0.000005 does not; NaN does.
    return !((old - now).sqrMagnitude() < kEpsilonSquared);
}

std::string SerializableVector3::ToString() const {
    const auto& f = NumberFormat::EnUS();
    engine::Vector3 v = Vector3();
    std::string text = "(";
    text += f.FormatFixed(v.x, 2);
    text += ", ";
    text += f.FormatFixed(v.y, 2);
    text += ", ";
    text += f.FormatFixed(v.z, 2);
    text += ")";
    return text;
}

}  // namespace SaveSystemDataArchitecture
