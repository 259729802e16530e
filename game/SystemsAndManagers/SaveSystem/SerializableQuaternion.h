#pragma once
#include <array>
#include <string>

#include "SystemsAndManagers/SaveSystem/SavedFloats.h"
#include "engine/math/Quaternion.h"

namespace SaveSystemDataArchitecture {

// The saved form of an engine rotation: four plain floats, with the engine rotation cached.
class SerializableQuaternion : public SavedFloats<SerializableQuaternion, engine::Quaternion, 4> {
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    SerializableQuaternion() = default;
    // Goes through SetQuaternion, so it marks the record changed.
    explicit SerializableQuaternion(engine::Quaternion rotation) { SetQuaternion(rotation); }

    engine::Quaternion Quaternion() const { return Get(); }
    // Marks the record changed unless the dot product of the cached and the new rotation is above
    // 0.999999 (a rotation and its negation count as different).
    void SetQuaternion(engine::Quaternion value) { Set(value); }

    // "(0.00000, 0.70711, 0.00000, 0.70711)".
    std::string ToString() const;

    static constexpr const char* kKind = "SerializableQuaternion";
    static constexpr const char* kNoun = "rotation";
    static constexpr std::array<Channel, 4> Channels() {
        return {{{"x", &SerializableQuaternion::x},
                 {"y", &SerializableQuaternion::y},
                 {"z", &SerializableQuaternion::z},
                 {"w", &SerializableQuaternion::w}}};
    }
    static engine::Quaternion Make(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
    static std::array<float, 4> Split(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
    static bool Changed(const engine::Quaternion& old, const engine::Quaternion& now) {
        return !(engine::Quaternion::Dot(old, now) > 0.999999f);
    }
};

}  // namespace SaveSystemDataArchitecture
