/*
 * Judges a chat line by two separate tests: the form and length of its call's arguments, and a
 * token bucket that refills as time passes.
 */
#include "rooms/ChatPolicy.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "protocol/rooms/Utf8.h"

namespace rooms {

bool ChatAllowance::Take(const ChatRules& rules, double now) {
    if (!started_) {
        started_ = true;
        tokens_ = rules.burst;
        last_ = now;
    }
    if (now > last_) {
        // With the default rules an empty bucket holds 2.5 tokens after 2.5 seconds and stops at
        // 8; a clock that stands still or steps back adds none.
        tokens_ = std::min(rules.burst, tokens_ + (now - last_) * rules.linesPerSecond);
        last_ = now;
    }
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
}

std::string CheckChatLine(const ChatRules& rules, const protocol::rooms::Values& args) {
    if (args.size() != 1) return "a chat call with " + std::to_string(args.size()) + " arguments";
    const auto text = protocol::rooms::TextOf(args[0]);
    if (!text) return "a chat call whose argument is not a text";
    // With exceptions off, malformed JSON gives a discarded value, which is no object and so is
    // refused by the next test.
    const auto line = nlohmann::json::parse(*text, nullptr, false);
    if (!line.is_object()) return "a chat call whose argument is not a JSON object";
    const auto message = line.find("message");
    if (message == line.end() || message->is_null()) return {};
    if (!message->is_string()) return "a chat message that is not a text";
    const auto length = protocol::rooms::Utf8Length(message->get_ref<const std::string&>());
    if (!length) return "a chat message that is not valid UTF-8";
    if (*length > rules.maxMessageCharacters)
        return "a chat message of " + std::to_string(*length) + " characters (at most " +
               std::to_string(rules.maxMessageCharacters) + ")";
    return {};
}

}  // namespace rooms
