/*
 * Decides when a new colour differs enough to mark the record changed, and formats the cached
 * colour as text.
 */
#include "SystemsAndManagers/SaveSystem/SerializableColor.h"

#include "Utilities/Extensions.h"

namespace SaveSystemDataArchitecture {

namespace {
constexpr float kEpsilon = 0.00001f;
constexpr float kEpsilonSquared = kEpsilon * kEpsilon;
}  // namespace

bool SerializableColor::Changed(const engine::Color& old, const engine::Color& now) {
    float dr = old.r - now.r, dg = old.g - now.g, db = old.b - now.b, da = old.a - now.a;
    // Compares squared distances, avoiding a root. Written as a negated "less than" so that a NaN
    // channel counts as changed.
    return !(dr * dr + dg * dg + db * db + da * da < kEpsilonSquared);
}

std::string SerializableColor::HexColor() const {
    return Extensions::ToHexColor(Color());
}

std::string SerializableColor::ToString() const {
    std::string digits = HexColor().substr(1);
    return "<color=" + digits + ">#" + digits + "</color>";
}

}  // namespace SaveSystemDataArchitecture
