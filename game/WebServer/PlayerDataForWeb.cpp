/*
 * Turns the server's JSON into a player record. Read parses the text and hands it to FromJson,
 * which walks the protocol's table of synchronised fields and stores each present value in the
 * text or number map according to its kind. The strict readers throw on a wrong kind, and Read
 * turns that into an empty result. Text and Number then look fields up by name.
 */
#include "WebServer/PlayerDataForWeb.h"

#include <limits>
#include <stdexcept>

#include "protocol/web/Fields.h"
#include "protocol/web/Replies.h"

namespace {

// A missing key and a JSON null both count as absent; an empty text is a value and is kept.
std::optional<std::string> ReadText(const engine::Json& json, std::string_view key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::runtime_error(std::string(key) + " is not a text: " + found->dump());
    return found->get<std::string>();
}

std::optional<std::int32_t> ReadNumber(const engine::Json& json, std::string_view key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_number_integer())
        throw std::runtime_error(std::string(key) + " is not a whole number: " + found->dump());
    // Unsigned values are compared as unsigned, since one above the 64-bit signed range would turn
    // negative if read as signed. 3000000000 exceeds 2147483647 and throws instead of wrapping.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error(std::string(key) + " is out of range: " + found->dump());
        return static_cast<std::int32_t>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error(std::string(key) + " is out of range: " + found->dump());
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::string> PlayerDataForWeb::Text(std::string_view field) const {
    auto found = texts_.find(field);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
}

std::int32_t PlayerDataForWeb::Number(std::string_view field) const {
    auto found = numbers_.find(field);
    return found == numbers_.end() ? 0 : found->second;
}

PlayerDataForWeb PlayerDataForWeb::FromJson(const engine::Json& json) {
    if (!json.is_object())
        throw std::runtime_error("The player record is not an object: " + json.dump().substr(0, 64));
    PlayerDataForWeb record;
    record.UserID = ReadText(json, protocol::web::record::UserID);
    record.AuthID = ReadText(json, protocol::web::record::AuthID);
    for (const auto& field : protocol::web::kSyncedFields) {
        if (field.kind == protocol::web::FieldKind::Number) {
            // An absent number gets no entry, so Number answers 0 for it just as for a stored 0.
            if (auto number = ReadNumber(json, field.name)) record.numbers_.emplace(field.name, *number);
        } else if (auto text = ReadText(json, field.name)) {
            record.texts_.emplace(field.name, std::move(*text));
        }
    }
    return record;
}

std::optional<PlayerDataForWeb> PlayerDataForWeb::Read(const std::string& text) {
    // The false argument makes a syntax error give a discarded value instead of an exception.
    auto json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
        return FromJson(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
