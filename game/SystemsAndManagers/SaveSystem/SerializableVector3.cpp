#include "SystemsAndManagers/SaveSystem/SerializableVector3.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Object.h"

namespace SaveSystemDataArchitecture {

namespace {
constexpr float kEpsilon = 0.00001f;
constexpr float kEpsilonSquared = kEpsilon * kEpsilon;
}  // namespace

SerializableVector3::SerializableVector3(engine::Vector3 vector) {
    SetVector3(vector);
}

engine::Vector3 SerializableVector3::Vector3() const {
    if (!cache_) cache_ = engine::Vector3(x, y, z);
    return *cache_;
}

void SerializableVector3::SetVector3(engine::Vector3 value) {
    if (!cache_ || !((*cache_ - value).sqrMagnitude() < kEpsilonSquared)) ReportChange();
    x = value.x;
    y = value.y;
    z = value.z;
    cache_ = value;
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

bool SerializableVector3::Equals(const SerializableVector3& other) const {
    return x == other.x && y == other.y && z == other.z;
}

bool SerializableVector3::Equals(const std::shared_ptr<SerializableVector3>& other) const {
    if (!other) throw engine::NullReferenceError("SerializableVector3.Equals: the other vector is absent");
    return Equals(*other);
}

bool SerializableVector3::Equals(engine::Vector3 other) const {
    return x == other.x && y == other.y && z == other.z;
}

bool SerializableVector3::AreEqual(const std::shared_ptr<SerializableVector3>& p,
                                   const std::shared_ptr<SerializableVector3>& q) {
    if (p == q) return true;
    if (!p || !q) return false;
    return p->Equals(*q);
}

int SerializableVector3::GetHashCode() const {
    std::uint32_t hash = 13;
    for (float c : {x, y, z}) hash = hash * 7 + FloatHash(c);
    return static_cast<int>(hash);
}

}  // namespace SaveSystemDataArchitecture
