/*
 * Reads a promotion's reward from JSON. FromJson checks the shape and throws on the first part
 * that does not fit, so a caller gets a complete reward or none. Read wraps it for plain text and
 * answers both bad syntax and a bad shape with an empty result.
 */
#include "WebServer/PromoReward.h"

#include <limits>
#include <stdexcept>
#include <string_view>

#include "protocol/web/Replies.h"

namespace {

// Missing and null both mean 0. Negative amounts pass as long as they fit 32 bits; a fraction such
// as 1.5 throws.
std::int32_t Amount(const engine::Json& json, std::string_view key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return 0;
    if (!found->is_number_integer())
        throw std::runtime_error(std::string(key) + " is not a whole number: " + found->dump());
    // Large unsigned values are tested before any signed conversion, which could make them look
    // negative and in range.
    if (found->is_number_unsigned()) {
        if (found->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error(std::string(key) + " is out of range: " + found->dump());
        return static_cast<std::int32_t>(found->get<std::uint64_t>());
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error(std::string(key) + " is out of range: " + found->dump());
    return static_cast<std::int32_t>(value);
}

}  // namespace

PromoReward PromoReward::FromJson(const engine::Json& json) {
    if (!json.is_object())
        throw std::runtime_error("The reward is not an object: " + json.dump().substr(0, 64));
    PromoReward reward;
    reward.money = Amount(json, protocol::web::reward::Money);
    reward.gold = Amount(json, protocol::web::reward::Gold);
    // An empty array still sets the list, to one with no cars; a missing or null key leaves it
    // absent.
    if (auto found = json.find(protocol::web::reward::Cars); found != json.end() && !found->is_null()) {
        if (!found->is_array()) throw std::runtime_error("Cars is not a list: " + found->dump());
        std::vector<std::string> cars;
        for (const auto& car : *found) {
            // A null id becomes an empty text, so the list keeps its length and order: ["a", null]
            // gives two entries.
            if (car.is_null()) {
                cars.emplace_back();
            } else if (car.is_string()) {
                cars.push_back(car.get<std::string>());
            } else {
                throw std::runtime_error("A car id is not a text: " + car.dump());
            }
        }
        reward.cars = std::move(cars);
    }
    return reward;
}

std::optional<PromoReward> PromoReward::Read(const std::string& text) {
    auto json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
        return FromJson(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
