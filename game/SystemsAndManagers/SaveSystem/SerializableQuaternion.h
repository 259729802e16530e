#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/math/Quaternion.h"

namespace SaveSystemDataArchitecture {

// The saved form of an engine rotation: four plain floats, with the engine rotation cached.
class SerializableQuaternion {
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    SerializableQuaternion() = default;
    // Goes through SetQuaternion, so it marks the record changed.
    explicit SerializableQuaternion(engine::Quaternion rotation);

    engine::Quaternion Quaternion() const;
    // Marks the record changed unless the dot product of the cached and the new rotation is above
    // 0.999999 (a rotation and its negation count as different).
    void SetQuaternion(engine::Quaternion value);

    // "(0.00000, 0.70711, 0.00000, 0.70711)".
    std::string ToString() const;

    bool Equals(const SerializableQuaternion& other) const;
    bool Equals(const std::shared_ptr<SerializableQuaternion>& other) const;
    bool Equals(engine::Quaternion other) const;
    template <typename U>
    bool Equals(const U&) const {
        throw std::invalid_argument("!!!");
    }
    static bool AreEqual(const std::shared_ptr<SerializableQuaternion>& p,
                         const std::shared_ptr<SerializableQuaternion>& q);
    int GetHashCode() const;

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "x", [this] { return x; }, [this](float value) { x = value; });
        v.Member(
            "y", [this] { return y; }, [this](float value) { y = value; });
        v.Member(
            "z", [this] { return z; }, [this](float value) { z = value; });
        v.Member(
            "w", [this] { return w; }, [this](float value) { w = value; });
    }

private:
    mutable std::optional<engine::Quaternion> cache_;
};

}  // namespace SaveSystemDataArchitecture
