#pragma once
#include <array>
#include <string>

#include "SystemsAndManagers/SaveSystem/SavedFloats.h"
#include "engine/math/Color.h"

namespace SaveSystemDataArchitecture {

// The saved form of an engine colour: four plain floats, with the engine colour cached.
class SerializableColor : public SavedFloats<SerializableColor, engine::Color, 4> {
public:
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    SerializableColor() = default;
    // Goes through SetColor, so it marks the record changed.
    explicit SerializableColor(engine::Color color) { SetColor(color); }

    // The engine colour, computed from the channels the first time and cached.
    engine::Color Color() const { return Get(); }
    // Marks the record changed unless the cached colour is within 0.00001 of the new one; then
    // stores the channels and caches the colour.
    void SetColor(engine::Color value) { Set(value); }

    // "#RRGGBBAA" of Color().
    std::string HexColor() const;
    // "<color=RRGGBBAA>#RRGGBBAA</color>".
    std::string ToString() const;

    static constexpr const char* kKind = "SerializableColor";
    static constexpr const char* kNoun = "colour";
    static constexpr std::array<Channel, 4> Channels() {
        return {{{"r", &SerializableColor::r},
                 {"g", &SerializableColor::g},
                 {"b", &SerializableColor::b},
                 {"a", &SerializableColor::a}}};
    }
    static engine::Color Make(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
    static std::array<float, 4> Split(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
    static bool Changed(const engine::Color& old, const engine::Color& now);
};

}  // namespace SaveSystemDataArchitecture
