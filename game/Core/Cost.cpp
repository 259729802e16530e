/*
 * Converts a price to and from JSON in two ways. ToJson and FromJson handle a standalone text and
 * demand both keys, while to_json and from_json serve a cost inside another record and accept
 * missing ones. Both readers take the price through ReadInt.
 */
#include "Core/Cost.h"

#include <stdexcept>

#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"

namespace {
std::string CurrencyText(Currency currency) {
    std::string text = CurrencyName(currency);
    // Only a defined currency is quoted; other values are written just as CurrencyName returns
    // them.
    if (IsDefinedCurrency(currency)) {
        text.insert(text.begin(), '"');
        text.push_back('"');
    }
    return text;
}

// Whole numbers are read as the save format reads them (also from floats, halves to even, and texts).
int ReadInt(const engine::Json& value) {
    return JsonValueConverterForSaveValues().ReadJson<int>(value);
}
}  // namespace

std::string Cost::ToJson() const {
    // Assembled by hand because the blanks and key order are part of the form.
    std::string text = "{\"Price\": ";
    text.append(std::to_string(price))
        .append(", \"Currency\": ")
        .append(CurrencyText(currency))
        .push_back('}');
    return text;
}

void Cost::FromJson(const std::string& json) {
    engine::Json j;
    try {
        j = engine::Json::parse(json);
    } catch (const std::exception& e) {
        // Gives a parse failure the same exception type as the shape checks below.
        throw std::invalid_argument("Cost.FromJson: not JSON: " + std::string(e.what()));
    }
    if (!j.is_object()) throw std::invalid_argument("Cost.FromJson: not a JSON object: " + json);
    if (!j.contains("Price")) throw std::invalid_argument("Cost.FromJson: no \"Price\" in " + json);
    price = ReadInt(j["Price"]);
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
    // Reading {"Price": 5} into a cost of 100 Gold gives 5 Gold.
    if (auto it = j.find("Price"); it != j.end()) cost.price = ReadInt(*it);
    if (auto it = j.find("Currency"); it != j.end()) cost.currency = it->get<Currency>();
}
