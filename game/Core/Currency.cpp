#include "Core/Currency.h"

#include <algorithm>
#include <cctype>
#include <charconv>

std::string CurrencyName(Currency currency) {
    switch (currency) {
        case Currency::Money: return "Money";
        case Currency::Gold: return "Gold";
    }
    return std::to_string(static_cast<int>(currency));
}

bool IsDefinedCurrency(Currency currency) { return currency == Currency::Money || currency == Currency::Gold; }

std::string CurrencyNames() { return CurrencyName(Currency::Money) + "," + CurrencyName(Currency::Gold); }

std::optional<Currency> ParseCurrency(const std::string& text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "money") return Currency::Money;
    if (lower == "gold") return Currency::Gold;
    int number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (!text.empty() && ec == std::errc() && ptr == end) return static_cast<Currency>(number);
    return std::nullopt;
}
