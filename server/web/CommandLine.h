#pragma once
// The command line of curbside-web: serving, and the operator's commands.
//
//   curbside-web --db FILE [--host 127.0.0.1] [--port 8080] [--dev]
//   curbside-web promo add --db FILE --code CODE [--stock N] [--money N] [--gold N] [--car ID]...
//   [--game-version V]... curbside-web promo add --db FILE --user-id ID [--money N] [--gold N] [--car ID]...
//   [--game-version V]...
//
// Numbers are plain decimals that fit where they are stored ("0x10", "1e3", "+5" or a stock beyond
// 64 bits are refused, never read as something else).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace web {

class CommandLine {
public:
    // Runs the command and returns the exit code: 0 done, 1 failed, 2 a command line it refuses.
    // Serving returns when the process gets SIGINT or SIGTERM.
    static int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    // A decimal whole number from min to max: digits with a "-" before them where min is negative,
    // nothing else.
    static std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t min, std::int64_t max);
};

}  // namespace web
