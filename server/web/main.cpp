// curbside-web: the game's web server and its operator commands.
//
//   curbside-web --db FILE [--host 127.0.0.1] [--port 8080] [--dev]
//   curbside-web promo add --db FILE --code CODE [--stock N] [--money N] [--gold N] [--car ID]...
//   [--game-version V]... curbside-web promo add --db FILE --user-id ID [--money N] [--gold N] [--car ID]...
//   [--game-version V]...

#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>

#include "web/Database.h"
#include "web/WebServer.h"

namespace {

int Serve(const std::string& dbFile, const std::string& host, int port, bool dev) {
    // Block the stop signals in every thread, then wait for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    web::Database database(dbFile);
    web::WebServer::Options options;
    options.logRequests = dev;
    web::WebServer server(database, options);
    server.Start(host, port);
    std::cerr << "curbside-web: serving " << server.BaseUrl() << " from " << dbFile
              << (dev ? " (development log on)" : "") << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::cerr << "curbside-web: stopping" << std::endl;
    server.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"curbside-web: the game's web server (player records, promotions, server time)"};
    std::string dbFile;
    std::string host = "127.0.0.1";
    int port = 8080;
    bool dev = false;
    app.add_option("--db", dbFile, "SQLite database file (created with its tables when missing)")->required();
    app.add_option("--host", host, "address to listen on")->capture_default_str();
    app.add_option("--port", port, "port to listen on")->capture_default_str()->check(CLI::Range(1, 65535));
    app.add_flag("--dev", dev, "development: log one line per request to standard error");

    auto* promo = app.add_subcommand("promo", "manage promotions");
    promo->require_subcommand(1);
    promo->fallthrough();
    auto* add = promo->add_subcommand(
        "add", "add a promotion code (--code) or a private promotion for one player (--user-id)");
    add->fallthrough();
    std::string code;
    std::string userId;
    std::int32_t money = 0;
    std::int32_t gold = 0;
    std::vector<std::string> cars;
    std::vector<std::string> gameVersions;
    std::optional<std::int64_t> stock;
    auto* codeOption = add->add_option("--code", code, "the code players type");
    auto* userOption = add->add_option("--user-id", userId, "the server user id of the one player it is for");
    codeOption->excludes(userOption);
    add->add_option("--money", money, "Money granted (negative: taken away)")->capture_default_str();
    add->add_option("--gold", gold, "Gold granted (negative: taken away)")->capture_default_str();
    add->add_option("--car", cars, "id of a car unlocked; repeat or separate with commas")->delimiter(',');
    add->add_option("--game-version", gameVersions,
                    "a game version it works on; repeat or separate with commas; none: every version")
        ->delimiter(',');
    add->add_option("--stock", stock, "how many times the code can be redeemed; none: no limit")
        ->needs(codeOption)
        ->check(CLI::NonNegativeNumber);

    CLI11_PARSE(app, argc, argv);

    try {
        if (!add->parsed()) return Serve(dbFile, host, port, dev);

        if (code.empty() && userId.empty()) {
            std::cerr << "curbside-web: promo add needs --code or --user-id\n";
            return 2;
        }
        web::Database database(dbFile);
        const web::Database::Reward reward{money, gold, cars};
        if (!code.empty()) {
            database.AddCodePromotion({code, reward, stock, gameVersions});
            std::cout << "added promotion code " << code << "\n";
        } else {
            const std::int64_t id = database.AddPrivatePromotion({userId, reward, gameVersions});
            std::cout << "added private promotion " << id << " for user " << userId << "\n";
        }
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "curbside-web: " << failure.what() << "\n";
        return 1;
    }
}
