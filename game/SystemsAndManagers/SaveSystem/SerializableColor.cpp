#include "SystemsAndManagers/SaveSystem/SerializableColor.h"

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "Utilities/Extensions.h"
#include "engine/core/Object.h"

namespace SaveSystemDataArchitecture {

namespace {
constexpr float kEpsilon = 0.00001f;
constexpr float kEpsilonSquared = kEpsilon * kEpsilon;
}  // namespace

SerializableColor::SerializableColor(engine::Color color) {
    SetColor(color);
}

engine::Color SerializableColor::Color() const {
    if (!cache_) cache_ = engine::Color(r, g, b, a);
    return *cache_;
}

void SerializableColor::SetColor(engine::Color value) {
    if (!cache_) {
        ReportChange();
    } else {
        float dr = cache_->r - value.r, dg = cache_->g - value.g, db = cache_->b - value.b,
              da = cache_->a - value.a;
        if (!(dr * dr + dg * dg + db * db + da * da < kEpsilonSquared)) ReportChange();
    }
    r = value.r;
    g = value.g;
    b = value.b;
    a = value.a;
    cache_ = value;
}

std::string SerializableColor::HexColor() const {
    return Extensions::ToHexColor(Color());
}

std::string SerializableColor::ToString() const {
    std::string digits = HexColor().substr(1);
    return "<color=" + digits + ">#" + digits + "</color>";
}

bool SerializableColor::Equals(const SerializableColor& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
}

bool SerializableColor::Equals(const std::shared_ptr<SerializableColor>& other) const {
    if (!other) throw engine::NullReferenceError("SerializableColor.Equals: the other colour is absent");
    return Equals(*other);
}

bool SerializableColor::Equals(engine::Color other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
}

bool SerializableColor::AreEqual(const std::shared_ptr<SerializableColor>& x,
                                 const std::shared_ptr<SerializableColor>& y) {
    if (x == y) return true;
    if (!x || !y) return false;
    return x->Equals(*y);
}

int SerializableColor::GetHashCode() const {
    std::uint32_t hash = 13;
    for (float c : {r, g, b, a}) hash = hash * 7 + FloatHash(c);
    return static_cast<int>(hash);
}

}  // namespace SaveSystemDataArchitecture
