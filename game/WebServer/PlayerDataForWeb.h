#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

// The player record as the web server returns it: ids, and each synchronised field of the web
// protocol (protocol/web/Fields.h) as it was last uploaded: the name as a text, the numbers, and for
// each list and section its JSON text (empty: the server holds nothing for that field).
class PlayerDataForWeb {
public:
    std::optional<std::string> UserID;
    // The sign-in id the record belongs to; read but not used by the game.
    std::optional<std::string> AuthID;

    // The text of a Text, List or Section field; none when the reply held none.
    std::optional<std::string> Text(std::string_view field) const;
    // The value of a Number field; 0 when the reply held none.
    std::int32_t Number(std::string_view field) const;

    // Reads a JSON object by its keys; other keys are ignored, a missing key leaves a text absent and
    // a number at 0. Throws std::runtime_error when the value is no object or a field has the wrong
    // kind (a number that is no 32-bit whole number, a text that is no text).
    static PlayerDataForWeb FromJson(const engine::Json& json);
    // The record of a JSON text; none when the text is not such an object.
    static std::optional<PlayerDataForWeb> Read(const std::string& text);

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, std::int32_t, std::less<>> numbers_;
};
