#pragma once
// A table of values by the address of their key, built once for a known number of keys and then
// read: open addressing with linear probing, at most half full, one flat block of slots. Cheaper to
// build and to read than a map of nodes where the keys are plain addresses.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <typename Key, typename Value>
class AddressTable {
public:
    // A table for up to `count` keys.
    explicit AddressTable(size_t count = 0) {
        while ((size_t{1} << bits_) < 2 * count) ++bits_;
        slots_.resize(size_t{1} << bits_);
    }

    // Adds a key, or gives a key already there its new value; up to the count the table was made for.
    void Insert(const Key* key, Value value) {
        size_t at = Home(key);
        while (slots_[at].key && slots_[at].key != key) at = (at + 1) & Mask();
        slots_[at] = {key, std::move(value)};
    }

    // The key's value; none when the key is not in the table.
    const Value* Find(const Key* key) const {
        for (size_t at = Home(key);; at = (at + 1) & Mask()) {
            const Slot& slot = slots_[at];
            if (slot.key == key) return &slot.value;
            if (!slot.key) return nullptr;
        }
    }

private:
    struct Slot {
        const Key* key = nullptr;
        Value value{};
    };
    size_t Mask() const { return slots_.size() - 1; }
    // The top bits of the address times the golden ratio: neighbouring addresses land far apart.
    size_t Home(const Key* key) const {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                   (64 - bits_));
    }

    int bits_ = 1;
    std::vector<Slot> slots_;
};

}  // namespace engine
