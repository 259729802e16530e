#pragma once
// Shared pieces of the saved records: their list types, the change report, the field types that
// store a property and report its changes, and value hashing.
//
// A record declares each property once as a field and lists it once for its JSON form:
//
//   int Gold() const { return gold_.Get(); }
//   void SetGold(int value) { gold_.Set(value); }
//   ...
//   VisitField(v, "Gold", gold_);
//   ...
//   Reported<int> gold_;
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace SaveSystemDataArchitecture {

// A list that may be absent and whose elements are records of their own.
template <typename T>
using RecordList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;
// A list of plain values that may be absent.
template <typename T>
using ValueList = std::shared_ptr<std::vector<T>>;

// Marks the player record changed for the web server.
void ReportChange();

// Stores a plain value, reporting a change when it differs from the stored one (an absent text or
// number differs from any present one).
template <typename T, typename U>
void StoreAndReport(T& stored, U&& value) {
    if (!(stored == value)) ReportChange();
    stored = std::forward<U>(value);
}

// A plain value: a new value that differs from the stored one is reported as a change.
template <typename T>
class Reported {
public:
    Reported() = default;
    Reported(T initial) : value_(std::move(initial)) {}
    const T& Get() const { return value_; }
    void Set(T value) { StoreAndReport(value_, std::move(value)); }

private:
    T value_{};
};

// Whether two lists hold the very same elements (records by identity, plain values by place), or are
// both absent.
template <typename E>
bool SameElements(const std::shared_ptr<std::vector<E>>& list, const std::shared_ptr<std::vector<E>>& other) {
    if (!list && !other) return true;
    if (!list || !other || list->size() != other->size()) return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if constexpr (requires { (*list)[i].get(); }) {
            if ((*list)[i].get() != (*other)[i].get()) return false;
        } else {
            if (&(*list)[i] != &(*other)[i]) return false;
        }
    }
    return true;
}

// Whether two lists are both absent or hold equal values.
template <typename E>
bool EqualElements(const std::shared_ptr<std::vector<E>>& list,
                   const std::shared_ptr<std::vector<E>>& other) {
    return (!list && !other) || (list && other && *list == *other);
}

// How a list field tells a new list from the one it holds.
enum class ListChange {
    ByIdentity,  // a list of other elements (SameElements)
    ByContent,   // a list of other values (EqualElements)
};
// Whether a list field that is read while absent reports its new empty list as a change.
enum class OnCreate { Quiet, Report };

// A list that may be absent: read while absent it becomes an empty list; a new list that differs by
// its rule is reported as a change.
template <typename L, ListChange rule = ListChange::ByIdentity, OnCreate onCreate = OnCreate::Quiet>
class ReportedList {
public:
    const L& Get() {
        if (!list_) {
            list_ = std::make_shared<typename L::element_type>();
            if (onCreate == OnCreate::Report) ReportChange();
        }
        return list_;
    }
    void Set(L value) {
        const bool same =
            rule == ListChange::ByIdentity ? SameElements(list_, value) : EqualElements(list_, value);
        if (!same) ReportChange();
        list_ = std::move(value);
    }

private:
    L list_;
};

// A section of the player record: created when read while absent; replacing it reports nothing.
template <typename S>
class Section {
public:
    const std::shared_ptr<S>& Get() {
        if (!section_) section_ = std::make_shared<S>();
        return section_;
    }
    void Set(std::shared_ptr<S> value) { section_ = std::move(value); }

private:
    std::shared_ptr<S> section_;
};

// Lists a field for a record's VisitMembers: its JSON key, read through Get and written through Set.
template <typename V, typename F>
void VisitField(V& v, const char* key, F& field) {
    // The getter hands out the stored value itself: the writers read it without a copy.
    v.Member(
        key, [&field]() -> const auto& { return field.Get(); },
        [&field](auto x) { field.Set(std::move(x)); });
}

// The hash of a float: its bit pattern, with both zeros alike and every NaN alike.
inline std::uint32_t FloatHash(float value) {
    if (value == 0.0f) return 0;
    if (std::isnan(value)) return 0x7F800000u;
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace SaveSystemDataArchitecture
