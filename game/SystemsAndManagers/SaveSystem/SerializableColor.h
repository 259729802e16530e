#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/math/Color.h"

namespace SaveSystemDataArchitecture {

// The saved form of an engine colour: four plain floats, with the engine colour cached.
class SerializableColor {
public:
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    SerializableColor() = default;
    // Goes through SetColor, so it marks the record changed.
    explicit SerializableColor(engine::Color color);

    // The engine colour, computed from the channels the first time and cached.
    engine::Color Color() const;
    // Marks the record changed unless the cached colour is within 0.00001 of the new one; then
    // stores the channels and caches the colour.
    void SetColor(engine::Color value);

    // "#RRGGBBAA" of Color().
    std::string HexColor() const;
    // "<color=RRGGBBAA>#RRGGBBAA</color>".
    std::string ToString() const;

    // Exact comparison of the four channels.
    bool Equals(const SerializableColor& other) const;
    bool Equals(const std::shared_ptr<SerializableColor>& other) const;
    bool Equals(engine::Color other) const;
    // A colour never equals an object of another kind.
    template <typename U>
    bool Equals(const U&) const {
        throw std::invalid_argument("!!!");
    }
    // Both absent or the same object: equal; one absent: not; otherwise the channels.
    static bool AreEqual(const std::shared_ptr<SerializableColor>& x,
                         const std::shared_ptr<SerializableColor>& y);
    int GetHashCode() const;

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "r", [this] { return r; }, [this](float x) { r = x; });
        v.Member(
            "g", [this] { return g; }, [this](float x) { g = x; });
        v.Member(
            "b", [this] { return b; }, [this](float x) { b = x; });
        v.Member(
            "a", [this] { return a; }, [this](float x) { a = x; });
    }

private:
    mutable std::optional<engine::Color> cache_;
};

}  // namespace SaveSystemDataArchitecture
