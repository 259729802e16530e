#pragma once
// An authored curve through keys (time, value) with tangents, evaluated as cubic Hermite segments;
// used as a custom ease (time and value in 0..1, values may overshoot).
#include <vector>

namespace engine::tween {

class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    // A straight line from (0,0) to (1,1); an ease in and out from (0,0) to (1,1).
    static AnimationCurve Linear();
    static AnimationCurve EaseInOut();

    // Adds a key, kept in time order.
    void AddKey(Key key);
    const std::vector<Key>& keys() const { return keys_; }
    // The value at a time; before the first key the first value, after the last the last value;
    // 0 without keys.
    float Evaluate(float time) const;

private:
    std::vector<Key> keys_;
};

}  // namespace engine::tween
