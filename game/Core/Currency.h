#pragma once
// The game's two soft currencies. Money is the player record's Cash, Gold its Gold.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "Utilities/EnumTraits.h"
#include "engine/core/Json.h"

enum class Currency { Money = 0, Gold = 1 };

// Every JSON text holds a currency by its name.
template <>
struct EnumTraits<Currency> {
    static constexpr std::array<EnumEntry<Currency>, 2> entries{
        {{Currency::Money, "Money"}, {Currency::Gold, "Gold"}}};
    static constexpr bool byName = true;
};

// The value's name ("Money", "Gold"), or its number for a value without a name.
std::string CurrencyName(Currency currency);
// Whether the value is one of the named currencies.
bool IsDefinedCurrency(Currency currency);
// The names of all currencies joined by "," (Money,Gold).
std::string CurrencyNames();

// JSON writes a currency by name and reads it by name (any letter case) or by number.
void to_json(engine::Json& j, const Currency& currency);
void from_json(const engine::Json& j, Currency& currency);
