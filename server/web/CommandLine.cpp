#include "web/CommandLine.h"

#include <pthread.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <csignal>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "web/Database.h"
#include "web/WebServer.h"

namespace web {

namespace {

int Serve(const std::string& dbFile, const std::string& host, int port, bool dev, std::ostream& err) {
    // Block the stop signals in every thread, then wait for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Database database(dbFile);
    WebServer::Options options;
    options.logRequests = dev;
    WebServer server(database, options);
    server.Start(host, port);
    err << "curbside-web: serving " << server.BaseUrl() << " from " << dbFile
        << (dev ? " (development log on)" : "") << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    err << "curbside-web: stopping" << std::endl;
    server.Stop();
    return 0;
}

// A check for an option that holds a whole number from min to max.
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            if (CommandLine::ParseWhole(text, min, max)) return {};
            return "'" + text + "' is not a whole decimal number from " + std::to_string(min) + " to " +
                   std::to_string(max);
        },
        "INT");
}

}  // namespace

std::optional<std::int64_t> CommandLine::ParseWhole(std::string_view text, std::int64_t min,
                                                    std::int64_t max) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || (negative && min >= 0)) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

int CommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

    CLI::App app{"curbside-web: the game's web server (player records, promotions, server time)"};
    std::string dbFile;
    std::string host = "127.0.0.1";
    std::string port = "8080";
    bool dev = false;
    app.add_option("--db", dbFile, "SQLite database file (created with its tables when missing)")->required();
    app.add_option("--host", host, "address to listen on")->capture_default_str();
    app.add_option("--port", port, "port to listen on")->capture_default_str()->check(WholeNumber(1, 65535));
    app.add_flag("--dev", dev, "development: log one line per request to standard error");

    auto* promo = app.add_subcommand("promo", "manage promotions");
    promo->require_subcommand(1);
    promo->fallthrough();
    auto* add = promo->add_subcommand(
        "add", "add a promotion code (--code) or a private promotion for one player (--user-id)");
    add->fallthrough();
    std::string code;
    std::string userId;
    std::string money = "0";
    std::string gold = "0";
    std::optional<std::string> stock;
    std::vector<std::string> cars;
    std::vector<std::string> gameVersions;
    auto* codeOption = add->add_option("--code", code, "the code players type");
    auto* userOption = add->add_option("--user-id", userId, "the server user id of the one player it is for");
    codeOption->excludes(userOption);
    add->add_option("--money", money, "Money granted (negative: taken away)")
        ->capture_default_str()
        ->check(WholeNumber(kInt32Min, kInt32Max));
    add->add_option("--gold", gold, "Gold granted (negative: taken away)")
        ->capture_default_str()
        ->check(WholeNumber(kInt32Min, kInt32Max));
    add->add_option("--car", cars, "id of a car unlocked; repeat or separate with commas")->delimiter(',');
    add->add_option("--game-version", gameVersions,
                    "a game version it works on; repeat or separate with commas; none: every version")
        ->delimiter(',');
    add->add_option("--stock", stock, "how many times the code can be redeemed; none: no limit")
        ->needs(codeOption)
        ->check(WholeNumber(0, std::numeric_limits<std::int64_t>::max()));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& refused) {
        return app.exit(refused, out, err);
    }

    try {
        if (!add->parsed())
            return Serve(dbFile, host, static_cast<int>(*ParseWhole(port, 1, 65535)), dev, err);

        if (code.empty() && userId.empty()) {
            err << "curbside-web: promo add needs --code or --user-id\n";
            return 2;
        }
        Database database(dbFile);
        const Database::Reward reward{static_cast<std::int32_t>(*ParseWhole(money, kInt32Min, kInt32Max)),
                                      static_cast<std::int32_t>(*ParseWhole(gold, kInt32Min, kInt32Max)),
                                      cars};
        if (!code.empty()) {
            std::optional<std::int64_t> limit;
            if (stock) limit = *ParseWhole(*stock, 0, std::numeric_limits<std::int64_t>::max());
            database.AddCodePromotion({code, reward, limit, gameVersions});
            out << "added promotion code " << code << "\n";
        } else {
            const std::int64_t id = database.AddPrivatePromotion({userId, reward, gameVersions});
            out << "added private promotion " << id << " for user " << userId << "\n";
        }
        return 0;
    } catch (const std::exception& failure) {
        err << "curbside-web: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace web
