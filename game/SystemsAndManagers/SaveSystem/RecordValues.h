#pragma once
// Shared pieces of the saved records: their list types, the change report and value hashing.
#include <bit>
#include <cmath>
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

// The hash of a float: its bit pattern, with both zeros alike and every NaN alike.
inline std::uint32_t FloatHash(float value) {
    if (value == 0.0f) return 0;
    if (std::isnan(value)) return 0x7F800000u;
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace SaveSystemDataArchitecture
