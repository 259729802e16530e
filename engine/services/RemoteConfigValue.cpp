/*
 * Turns JSON values into text once and reads that text as a truth value or number on each request.
 * Conversion never guesses: text that does not fit the asked type throws, with the text in the
 * message.
 */
#include "engine/services/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine::services {

RemoteConfigValue RemoteConfigValue::FromJson(const Json& value, Source source) {
    // dump() would keep the quotes around a string, and AsBool would then refuse "on".
    if (value.is_string()) return RemoteConfigValue(value.get<std::string>(), source);
    return RemoteConfigValue(value.dump(), source);
}

bool RemoteConfigValue::AsBool() const {
    std::string lower(text_);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on")
        return true;
    if (lower.empty() || lower == "0" || lower == "false" || lower == "f" || lower == "no" || lower == "n" ||
        lower == "off")
        return false;
    throw std::invalid_argument("RemoteConfigValue: '" + text_ + "' is not a truth value");
}

double RemoteConfigValue::AsDouble() const {
    const char* begin = text_.data();
    const char* end = text_.data() + text_.size();
    // std::from_chars takes a leading minus but no plus.
    if (begin != end && *begin == '+') ++begin;
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Checking ptr refuses trailing text such as "12px"; the finite check is needed because
    // from_chars accepts "inf" and "nan".
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw std::invalid_argument("RemoteConfigValue: '" + text_ + "' is not a number");
    return value;
}

}  // namespace engine::services
