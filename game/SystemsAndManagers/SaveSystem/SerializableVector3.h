#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/math/Vector3.h"

namespace SaveSystemDataArchitecture {

// The saved form of an engine vector: three plain floats, with the engine vector cached.
class SerializableVector3 {
public:
    float x = 0;
    float y = 0;
    float z = 0;

    SerializableVector3() = default;
    // Goes through SetVector3, so it marks the record changed.
    explicit SerializableVector3(engine::Vector3 vector);

    engine::Vector3 Vector3() const;
    // Marks the record changed unless the cached vector is within 0.00001 of the new one.
    void SetVector3(engine::Vector3 value);

    // "(1.00, 2.50, -3.00)".
    std::string ToString() const;

    bool Equals(const SerializableVector3& other) const;
    bool Equals(const std::shared_ptr<SerializableVector3>& other) const;
    bool Equals(engine::Vector3 other) const;
    template <typename U>
    bool Equals(const U&) const {
        throw std::invalid_argument("!!!");
    }
    static bool AreEqual(const std::shared_ptr<SerializableVector3>& p,
                         const std::shared_ptr<SerializableVector3>& q);
    int GetHashCode() const;

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "x", [this] { return x; }, [this](float value) { x = value; });
        v.Member(
            "y", [this] { return y; }, [this](float value) { y = value; });
        v.Member(
            "z", [this] { return z; }, [this](float value) { z = value; });
    }

private:
    mutable std::optional<engine::Vector3> cache_;
};

}  // namespace SaveSystemDataArchitecture
