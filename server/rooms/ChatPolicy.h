#pragma once
// What the room server asks of chat lines: the game's chat travels as one remote call whose only
// argument is a JSON object with a "message" member. Lines longer than the bound are refused, and
// each player may send a burst of lines and then one a second on average.
#include <cstddef>
#include <string>

#include "protocol/rooms/Value.h"

namespace rooms {

struct ChatRules {
    std::string callName = "RPCSendChatMessage";
    std::size_t maxMessageCharacters = 200;
    double burst = 8;
    double linesPerSecond = 1;
};

// A player's allowance of chat lines.
class ChatAllowance {
public:
    // Whether a line sent at `now` (seconds) is within the allowance; takes it when it is.
    bool Take(const ChatRules& rules, double now);

private:
    bool started_ = false;
    double tokens_ = 0;
    double last_ = 0;
};

// Empty when the call's arguments make an acceptable chat line, else why not.
std::string CheckChatLine(const ChatRules& rules, const protocol::rooms::Values& args);

}  // namespace rooms
