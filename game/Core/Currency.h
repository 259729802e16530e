#pragma once
// The game's two soft currencies. Money is the player record's Cash, Gold its Gold.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Json.h"

enum class Currency { Money = 0, Gold = 1 };

// The value's name ("Money", "Gold"), or its number for a value without a name.
std::string CurrencyName(Currency currency);
// Whether the value is one of the named currencies.
bool IsDefinedCurrency(Currency currency);
// The names of all currencies joined by "," (Money,Gold).
std::string CurrencyNames();
// A currency read by name (letter case ignored) or from a text of digits; none for anything else.
std::optional<Currency> ParseCurrency(const std::string& text);

// JSON writes a currency by name and reads it by name or by number.
template <typename BasicJsonType>
void to_json(BasicJsonType& j, const Currency& currency) {
    if (IsDefinedCurrency(currency))
        j = CurrencyName(currency);
    else
        j = static_cast<int>(currency);
}

template <typename BasicJsonType>
void from_json(const BasicJsonType& j, Currency& currency) {
    if (j.is_string()) {
        auto parsed = ParseCurrency(j.template get<std::string>());
        if (!parsed) throw std::invalid_argument("Requested value '" + j.template get<std::string>() + "' was not found in Currency");
        currency = *parsed;
    } else if (j.is_number_integer()) {
        currency = static_cast<Currency>(j.template get<int>());
    } else {
        throw std::invalid_argument("Unexpected JSON value for Currency: " + j.dump());
    }
}
