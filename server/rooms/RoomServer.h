#pragma once
// The realtime room service of one region, on ENet: a lobby with the room list, rooms with
// properties and players, networked objects, remote calls and streams. Everything it receives is
// checked: a packet that does not decode, or asks for what its sender may not do, is dropped and
// logged. Service() may be called from any one thread at a time; Start() gives it a thread of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rooms/ChatPolicy.h"

namespace rooms {

class RoomServer {
public:
    struct Options {
        // The region token this server answers for ("eu").
        std::string region = "eu";
        // Where to listen; port 0 lets the system choose (see port()).
        std::string host = "127.0.0.1";
        std::uint16_t port = 0;
        // The application ids and game versions served; a client with any other is refused.
        std::vector<std::string> appIds;
        std::vector<std::string> gameVersions = {"2.0"};
        // Connections at a time (ENet's limit is 4095).
        std::size_t maxPeers = 4095;
        ChatRules chat;
        // Seconds a connection may take to say who it is.
        double helloTimeoutSeconds = 10;
        // Where log lines go (standard error when empty).
        std::function<void(const std::string&)> log;
        // The server's clock in seconds (a steady clock from the start when empty).
        std::function<double()> clock;
    };

    struct Stats {
        std::uint64_t packets = 0;
        std::uint64_t dropped = 0;
        std::size_t connections = 0;
        std::size_t rooms = 0;
    };

    // Binds the address; throws std::runtime_error when it cannot.
    explicit RoomServer(Options options);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    std::uint16_t port() const;
    const std::string& region() const;

    // Handles everything that arrived (waiting up to timeoutMs for the first event), then sends
    // the lobby updates and everything queued.
    void Service(int timeoutMs = 0);
    // Serves on a thread of its own until Stop() (or destruction).
    void Start();
    void Stop();

    // Safe to read from any thread.
    Stats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rooms
