#pragma once
// A price in one currency. Its text form {"Price": 1500, "Currency": "Money"} is what the game-data
// tables hand to the remote configuration and read back from it.
#include <string>

#include "Core/Currency.h"
#include "engine/core/Json.h"

class Cost {
public:
    int price = 0;
    Currency currency = Currency::Money;

    Cost() = default;
    Cost(int value, Currency currency) : price(value), currency(currency) {}

    // {"Price": n, "Currency": "Money"}: one blank after each colon and comma, no grouping.
    std::string ToJson() const;
    // Reads a text of that form into this cost. Fails on a text that is not a JSON object, a missing
    // key or an unreadable value; the price is stored before the currency is read.
    void FromJson(const std::string& json);

    friend bool operator==(const Cost&, const Cost&) = default;
};

// As a member of another record: {"Price":100,"Currency":"Gold"}. Reading fills the members the
// text holds and keeps the others.
void to_json(engine::Json& j, const Cost& cost);
void from_json(const engine::Json& j, Cost& cost);
