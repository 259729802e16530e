#include "SystemsAndManagers/SaveSystem/SerializableQuaternion.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Object.h"

namespace SaveSystemDataArchitecture {

SerializableQuaternion::SerializableQuaternion(engine::Quaternion rotation) {
    SetQuaternion(rotation);
}

engine::Quaternion SerializableQuaternion::Quaternion() const {
    if (!cache_) cache_ = engine::Quaternion(x, y, z, w);
    return *cache_;
}

void SerializableQuaternion::SetQuaternion(engine::Quaternion value) {
    if (!cache_ || !(engine::Quaternion::Dot(*cache_, value) > 0.999999f)) ReportChange();
    x = value.x;
    y = value.y;
    z = value.z;
    w = value.w;
    cache_ = value;
}

std::string SerializableQuaternion::ToString() const {
    const auto& f = NumberFormat::EnUS();
    engine::Quaternion q = Quaternion();
    std::string text = "(";
    for (float c : {q.x, q.y, q.z, q.w}) {
        if (text.size() > 1) text += ", ";
        text += f.FormatFixed(c, 5);
    }
    text += ")";
    return text;
}

bool SerializableQuaternion::Equals(const SerializableQuaternion& other) const {
    return x == other.x && y == other.y && z == other.z && w == other.w;
}

bool SerializableQuaternion::Equals(const std::shared_ptr<SerializableQuaternion>& other) const {
    if (!other)
        throw engine::NullReferenceError("SerializableQuaternion.Equals: the other rotation is absent");
    return Equals(*other);
}

bool SerializableQuaternion::Equals(engine::Quaternion other) const {
    return x == other.x && y == other.y && z == other.z && w == other.w;
}

bool SerializableQuaternion::AreEqual(const std::shared_ptr<SerializableQuaternion>& p,
                                      const std::shared_ptr<SerializableQuaternion>& q) {
    if (p == q) return true;
    if (!p || !q) return false;
    return p->Equals(*q);
}

int SerializableQuaternion::GetHashCode() const {
    std::uint32_t hash = 13;
    for (float c : {x, y, z, w}) hash = hash * 7 + FloatHash(c);
    return static_cast<int>(hash);
}

}  // namespace SaveSystemDataArchitecture
