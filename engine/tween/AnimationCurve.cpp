/*
 * Keeps keys sorted by time and evaluates the cubic between the two keys around a time. Evaluate's
 * binary search depends on that order, which the constructor and AddKey maintain.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine::tween {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order, which decides the values on either
    // side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear() {
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

AnimationCurve AnimationCurve::EaseInOut() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

void AnimationCurve::AddKey(Key key) {
    // The upper bound places a key after those of the same time, as the constructor's sort does.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave times strictly between the first and last key, so there is a key on
    // both sides.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite weights. Tangents are slopes per unit of time, hence the factor span below.
    // EaseInOut at 0.25 has zero tangents and h01 = 0.15625, which is the result; Linear gives
    // 0.140625 + 0.15625 - 0.046875 = 0.25.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine::tween
