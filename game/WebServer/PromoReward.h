#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

// What a promotion grants: Money, Gold (a negative amount takes that much away) and cars to unlock.
class PromoReward {
public:
    std::int32_t money = 0;
    std::int32_t gold = 0;
    // Car ids; absent when the reply names none.
    std::optional<std::vector<std::string>> cars;

    // Reads {"Money": m, "Gold": g, "Cars": [...]}; other keys are ignored, a missing amount reads as
    // 0 and missing cars leave the list absent. Throws std::runtime_error for any other shape.
    static PromoReward FromJson(const engine::Json& json);
    // The reward of a JSON text; none when the text is not such an object.
    static std::optional<PromoReward> Read(const std::string& text);
};
