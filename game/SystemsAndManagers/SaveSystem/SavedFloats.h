#pragma once
// The shape the record's vectors, rotations and colours share: a few plain float channels, which
// the save file holds under their names, with the engine value they make cached.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "engine/core/Object.h"

namespace SaveSystemDataArchitecture {

// Derived provides:
//   static constexpr const char* kKind, kNoun;             for messages ("SerializableColor", "colour")
//   static std::array<Channel, N> Channels();              names and members, in file order
//   static Value Make(const std::array<float, N>&);        the engine value of the channels
//   static std::array<float, N> Split(Value);              and back
//   static bool Changed(const Value& old, const Value& now);  whether a new value marks the record
template <typename Derived, typename Value, std::size_t N>
class SavedFloats {
public:
    struct Channel {
        const char* name;
        float Derived::*member;
    };

    bool Equals(const Derived& other) const { return Values() == other.Values(); }
    bool Equals(const std::shared_ptr<Derived>& other) const {
        if (!other)
            throw engine::NullReferenceError(std::string(Derived::kKind) + ".Equals: the other " +
                                             Derived::kNoun + " is absent");
        return Equals(*other);
    }
    bool Equals(Value other) const { return Values() == Derived::Split(other); }
    // Never equal to an object of another kind.
    template <typename U>
    bool Equals(const U&) const {
        throw std::invalid_argument("!!!");
    }
    // Both absent or the same object: equal; one absent: not; otherwise the channels.
    static bool AreEqual(const std::shared_ptr<Derived>& p, const std::shared_ptr<Derived>& q) {
        if (p == q) return true;
        if (!p || !q) return false;
        return p->Equals(*q);
    }
    int GetHashCode() const {
        std::uint32_t hash = 13;
        for (float c : Values()) hash = hash * 7 + FloatHash(c);
        return static_cast<int>(hash);
    }

    // The channels' values in file order: what VisitMembers lists, without the visit (the save's
    // copy of a record takes them so, so a derived class does not list members of its own).
    static constexpr std::size_t kChannelCount = N;
    std::array<float, N> ChannelValues() const { return Values(); }

    template <typename V>
    void VisitMembers(V& v) {
        for (const Channel& channel : Derived::Channels()) {
            float Derived::*member = channel.member;
            v.Member(
                channel.name, [this, member] { return Self().*member; },
                [this, member](float value) { Self().*member = value; });
        }
    }

protected:
    // The engine value, made from the channels the first time and cached.
    Value Get() const {
        if (!cache_) cache_ = Derived::Make(Values());
        return *cache_;
    }
    // Marks the record changed unless Derived finds the new value the same as the cached one;
    // then stores the channels and caches the value.
    void Set(Value value) {
        if (!cache_ || Derived::Changed(*cache_, value)) ReportChange();
        std::array<float, N> values = Derived::Split(value);
        auto channels = Derived::Channels();
        for (std::size_t i = 0; i < N; ++i) Self().*(channels[i].member) = values[i];
        cache_ = value;
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    std::array<float, N> Values() const {
        std::array<float, N> values{};
        auto channels = Derived::Channels();
        for (std::size_t i = 0; i < N; ++i) values[i] = Self().*(channels[i].member);
        return values;
    }

    mutable std::optional<Value> cache_;
};

}  // namespace SaveSystemDataArchitecture
