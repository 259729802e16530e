#pragma once
#include <array>
#include <string>

#include "SystemsAndManagers/SaveSystem/SavedFloats.h"
#include "engine/math/Vector3.h"

namespace SaveSystemDataArchitecture {

// The saved form of an engine vector: three plain floats, with the engine vector cached.
class SerializableVector3 : public SavedFloats<SerializableVector3, engine::Vector3, 3> {
public:
    float x = 0;
    float y = 0;
    float z = 0;

    SerializableVector3() = default;
    // Goes through SetVector3, so it marks the record changed.
    explicit SerializableVector3(engine::Vector3 vector) { SetVector3(vector); }

    engine::Vector3 Vector3() const { return Get(); }
    // Marks the record changed unless the cached vector is within 0.00001 of the new one.
    void SetVector3(engine::Vector3 value) { Set(value); }

    // "(1.00, 2.50, -3.00)".
    std::string ToString() const;

    static constexpr const char* kKind = "SerializableVector3";
    static constexpr const char* kNoun = "vector";
    static constexpr std::array<Channel, 3> Channels() {
        return {
            {{"x", &SerializableVector3::x}, {"y", &SerializableVector3::y}, {"z", &SerializableVector3::z}}};
    }
    static engine::Vector3 Make(const std::array<float, 3>& c) { return {c[0], c[1], c[2]}; }
    static std::array<float, 3> Split(engine::Vector3 v) { return {v.x, v.y, v.z}; }
    static bool Changed(const engine::Vector3& old, const engine::Vector3& now);
};

}  // namespace SaveSystemDataArchitecture
