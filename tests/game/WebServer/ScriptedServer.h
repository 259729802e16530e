#pragma once
// A stand-in web server on 127.0.0.1 with a port the system picks: answers every post under
// "/DUNVEX/" with the replies it is given, records the forms it was sent, and can hold its replies
// back until released (for time-outs).

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Json.h"

namespace testing_web {

class ScriptedServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Request {
        std::string path;
        std::string body;
        httplib::Params form;
        std::string Field(const std::string& name) const {
            auto found = form.find(name);
            return found == form.end() ? std::string() : found->second;
        }
        // The fields of the "packets" list, in order.
        std::vector<std::string> PacketFields() const {
            std::vector<std::string> fields;
            for (const auto& packet : engine::Json::parse(Field("packets")))
                fields.push_back(packet["field"]);
            return fields;
        }
        std::string PacketValue(const std::string& field) const {
            for (const auto& packet : engine::Json::parse(Field("packets")))
                if (packet["field"] == field) return packet["value"];
            throw std::runtime_error("no packet " + field);
        }
    };

    explicit ScriptedServer(Reply defaultReply = {200, "((Successful))"})
        : default_(std::move(defaultReply)) {
        server_.Post(R"(/DUNVEX/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            {
                std::unique_lock lock(mutex_);
                Request seen{request.path, request.body, {}};
                httplib::detail::parse_query_text(request.body, seen.form);
                requests_.push_back(std::move(seen));
                changed_.notify_all();
                changed_.wait(lock, [this] { return !holding_; });
                if (queued_.empty()) {
                    reply = default_;
                } else {
                    reply = queued_.front();
                    queued_.pop_front();
                }
            }
            response.status = reply.status;
            response.set_content(reply.body, "text/plain");
        });
        // One request per connection, so that stopping never waits for an idle kept-alive one.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the scripted server cannot listen");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~ScriptedServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/DUNVEX"; }

    // The reply of every request that has no queued reply.
    void ReplyWith(Reply reply) {
        std::lock_guard lock(mutex_);
        default_ = std::move(reply);
    }
    // Replies given to the next requests, in order.
    void Queue(Reply reply) {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(reply));
    }
    // Keeps every reply back until Release.
    void Hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Reply default_;
    std::deque<Reply> queued_;
    std::vector<Request> requests_;
    bool holding_ = false;
};

}  // namespace testing_web
