#include "Core/Cost.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
std::string CurrencyText(Currency currency) {
    return IsDefinedCurrency(currency) ? "\"" + CurrencyName(currency) + "\"" : CurrencyName(currency);
}

constexpr long long kMin = std::numeric_limits<int>::min();
constexpr long long kMax = std::numeric_limits<int>::max();
}  // namespace

int ReadJsonInt32(const engine::Json& value, const std::string& what) {
    auto outOfRange = [&] { return std::out_of_range(what + ": value was either too large or too small for an Int32: " + value.dump()); };
    if (value.is_number_unsigned()) {
        if (value.get<unsigned long long>() > static_cast<unsigned long long>(kMax)) throw outOfRange();
        return static_cast<int>(value.get<unsigned long long>());
    }
    if (value.is_number_integer()) {
        long long v = value.get<long long>();
        if (v < kMin || v > kMax) throw outOfRange();
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        double rounded = std::nearbyint(value.get<double>());  // the default rounding mode is to even
        if (!std::isfinite(rounded) || rounded < static_cast<double>(kMin) || rounded > static_cast<double>(kMax))
            throw outOfRange();
        return static_cast<int>(rounded);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        if (begin != end && *begin == '+') ++begin;
        long long v = 0;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        if (begin == end || ec != std::errc() || ptr != end)
            throw std::invalid_argument(what + ": input string '" + text + "' is not a valid integer");
        if (v < kMin || v > kMax) throw outOfRange();
        return static_cast<int>(v);
    }
    throw std::invalid_argument(what + ": unexpected JSON value for an integer: " + value.dump());
}

std::string Cost::ToJson() const {
    return "{\"Price\": " + std::to_string(price) + ", \"Currency\": " + CurrencyText(currency) + "}";
}

void Cost::FromJson(const std::string& json) {
    engine::Json j;
    try {
        j = engine::Json::parse(json);
    } catch (const std::exception& e) {
        throw std::invalid_argument("Cost.FromJson: not JSON: " + std::string(e.what()));
    }
    if (!j.is_object()) throw std::invalid_argument("Cost.FromJson: not a JSON object: " + json);
    if (!j.contains("Price")) throw std::invalid_argument("Cost.FromJson: no \"Price\" in " + json);
    price = ReadJsonInt32(j["Price"], "Cost.FromJson Price");
    if (!j.contains("Currency")) throw std::invalid_argument("Cost.FromJson: no \"Currency\" in " + json);
    currency = j["Currency"].get<Currency>();
}

void to_json(engine::Json& j, const Cost& cost) {
    j = engine::Json::object();
    j["Price"] = cost.price;
    j["Currency"] = cost.currency;
}

void from_json(const engine::Json& j, Cost& cost) {
    if (!j.is_object()) throw std::invalid_argument("Cost: unexpected JSON value: " + j.dump());
    if (auto it = j.find("Price"); it != j.end()) cost.price = ReadJsonInt32(*it, "Cost.Price");
    if (auto it = j.find("Currency"); it != j.end()) cost.currency = it->get<Currency>();
}
