#pragma once
// A set of the 32 object layers, one bit per layer (layer n is the bit 1 << n).

namespace engine {

struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) & (1u << layer)) != 0;
    }
};

}  // namespace engine
