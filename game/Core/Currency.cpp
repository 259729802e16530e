/*
 * Converts currencies to and from text and JSON through the name table in EnumTraits. A value
 * without a name is written as its number and read back from it, so it survives a round trip.
 */
#include "Core/Currency.h"

#include "Utilities/Extensions.h"

std::string CurrencyName(Currency currency) {
    if (auto name = EnumName(currency)) return std::string(*name);
    return std::to_string(static_cast<int>(currency));
}

bool IsDefinedCurrency(Currency currency) {
    return EnumName(currency).has_value();
}

std::string CurrencyNames() {
    std::string names;
    for (auto& entry : EnumTraits<Currency>::entries) {
        // A comma goes in only once a name is there, so the list grows from "Money" to
        // "Money,Gold" with none at its ends.
        if (!names.empty()) names += ',';
        names.append(entry.name);
    }
    return names;
}

void to_json(engine::Json& j, const Currency& currency) {
    if (IsDefinedCurrency(currency))
        j = CurrencyName(currency);
    else
        j = static_cast<int>(currency);
}

void from_json(const engine::Json& j, Currency& currency) {
    if (j.is_string())
        currency = Extensions::ParseEnum<Currency>(j.get<std::string>());
    else if (j.is_number_integer())
        currency = static_cast<Currency>(j.get<int>());
    else
        throw std::invalid_argument("Could not convert " + j.dump() + " to Currency");
}
