// curbside-rooms: the realtime room service, every region of the settings in one process.
//
//   curbside-rooms [--settings FILE] [--region TOKEN=HOST:PORT]... [--app-id ID]... [--game-version V]...
//                  [--listen HOST]

#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "protocol/rooms/RegionAddress.h"
#include "rooms/RoomServer.h"

namespace {
namespace pr = protocol::rooms;

nlohmann::json ReadSettings(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the settings file " + file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) throw std::runtime_error("the settings file " + file + " is not a JSON object");
    return json;
}

std::string Text(const nlohmann::json& settings, const char* key) {
    auto it = settings.find(key);
    if (it == settings.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "curbside-rooms: the realtime room service (lobby, rooms, calls and streams) of every region"};
    std::string settingsFile = CURBSIDE_CONTENT_DIR "/settings.json";
    std::vector<std::string> regionTexts;
    std::vector<std::string> appIds;
    std::vector<std::string> gameVersions;
    std::string listen;
    app.add_option("--settings", settingsFile,
                   "settings file with realtimeRegions (token to \"host:port\") and realtimeAppId")
        ->capture_default_str();
    app.add_option("--region", regionTexts,
                   "a region to serve, TOKEN=HOST:PORT, in place of the settings' list");
    app.add_option("--app-id", appIds, "an application id to serve, in place of the settings' realtimeAppId");
    app.add_option("--game-version", gameVersions, "a game version to serve (default 2.0)");
    app.add_option("--listen", listen, "address to listen on in place of each region's host (0.0.0.0: all)");
    CLI11_PARSE(app, argc, argv);

    try {
        std::string regionsJson;
        if (regionTexts.empty() || appIds.empty()) {
            const auto settings = ReadSettings(settingsFile);
            if (appIds.empty()) appIds.push_back(Text(settings, "realtimeAppId"));
            regionsJson = Text(settings, "realtimeRegions");
        }
        if (!regionTexts.empty()) {
            nlohmann::json regions = nlohmann::json::object();
            for (const auto& text : regionTexts) {
                const auto equals = text.find('=');
                if (equals == std::string::npos)
                    throw std::runtime_error("--region " + text + " is not TOKEN=HOST:PORT");
                regions[text.substr(0, equals)] = text.substr(equals + 1);
            }
            regionsJson = regions.dump();
        }
        std::string problems;
        const auto regions = pr::ParseRegionAddresses(regionsJson, &problems);
        if (!problems.empty()) std::cerr << "curbside-rooms: " << problems << "\n";
        if (regions.empty()) throw std::runtime_error("no region to serve");
        if (appIds.empty() || appIds.front().empty()) throw std::runtime_error("no application id to serve");
        if (gameVersions.empty()) gameVersions.push_back("2.0");

        // Block the stop signals in every thread, then wait for them here.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        std::vector<std::unique_ptr<rooms::RoomServer>> servers;
        for (const auto& region : regions) {
            rooms::RoomServer::Options options;
            options.region = region.token;
            options.host = listen.empty() ? region.host : listen;
            options.port = region.port;
            options.appIds = appIds;
            options.gameVersions = gameVersions;
            servers.push_back(std::make_unique<rooms::RoomServer>(options));
            servers.back()->Start();
            std::cerr << "curbside-rooms: region " << region.token << " on " << options.host << ":"
                      << servers.back()->port() << std::endl;
        }

        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::cerr << "curbside-rooms: stopping" << std::endl;
        servers.clear();
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "curbside-rooms: " << failure.what() << "\n";
        return 1;
    }
}
