/*
 * Runs a small HTTP server on its own thread so that a test can decide what a date request gets
 * back and when. The test thread writes the answer and the hold flags under one mutex, and the
 * request handler reads them under the same mutex. To freeze one request, call HoldNext(), start
 * the request, call WaitForHeldRequest(), then Release().
 */
#pragma once
// A date-time endpoint on 127.0.0.1 with a port the system picks, answering what the test says.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class DateServer {
public:
    DateServer() {
        server_.Get("/DUNVEX/DateTime.php", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++requests;
            // Body and status are copied before any wait, so an Answer() made while this request
            // is held affects later requests only.
            std::string body = body_;
            int status = status_;
            if (holdNext_) {
                holdNext_ = false;
                body = heldBody_;
                held_ = true;
                arrived_.notify_all();
                // wait() gives up the mutex, so the test can still change answers or call
                // Release() meanwhile; stopping_ lets the destructor end a hold nobody released.
                released_.wait(lock, [this] { return !held_ || stopping_; });
            } else if (holdAll_) {
                released_.wait(lock, [this] { return stopping_; });
            }
            res.status = status;
            res.set_content(body, "application/json");
        });
        server_.set_keep_alive_max_count(1);
        // Binding before the thread starts makes port_ known by the time the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~DateServer() {
        {
            // Waiting handlers must be woken before the join, because the listening thread
            // finishes only after its handlers do.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    DateServer(const DateServer&) = delete;
    DateServer& operator=(const DateServer&) = delete;

    // "http://127.0.0.1:<port>": the host, without the server folder.
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Every later request gets this time.
    void Answer(const std::string& currentDateTime) {
        AnswerBody(R"({"id":"t1","currentDateTime":")" + currentDateTime + R"("})");
    }
    void AnswerBody(const std::string& body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = body;
        status_ = status;
    }
    // The next request waits until Release() and then gets this time.
    void HoldNext(const std::string& currentDateTime) {
        std::lock_guard lock(mutex_);
        holdNext_ = true;
        heldBody_ = R"({"id":"held","currentDateTime":")" + currentDateTime + R"("})";
    }
    void WaitForHeldRequest() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return held_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    // Requests from now on never get an answer while the server lives.
    void NeverAnswer() {
        std::lock_guard lock(mutex_);
        holdAll_ = true;
    }

    // Counted on arrival, so a held request is included too.
    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_, arrived_;
    std::string body_ = "{}", heldBody_;
    int status_ = 200;
    bool holdNext_ = false, held_ = false, holdAll_ = false, stopping_ = false;
    int port_ = 0;
};
