/*
 * Runs HTTP requests on one transfer thread and hands their results to the main thread. Get and
 * PostForm wrap a request in a Job and queue it under the mutex; the thread turns it into a
 * Transfer, lets curl drive it, and posts the result through Deliver. The request state is shared
 * by the caller's handle, the job and the posted result, so it outlives whichever goes first.
 * Cancelling only sets a flag in it, which is checked before the start, while running and again at
 * delivery.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"

namespace engine::http {
namespace {
using State = std::shared_ptr<detail::HttpRequestState>;

struct Job {
    State state;
    std::string url;
    bool post = false;
    std::string body;
    long timeOutMs = 0;
};

// Curl keeps plain pointers to this object, its error buffer, its body and its header list, so it
// must stay at one address while the handle lives; hence active_ holds it by unique_ptr.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string response;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle still refers to the header list, so it is cleaned up first.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    // Called by curl on the transfer thread, once per piece of the answer. Returning any other
    // count than the one received would make curl break off the transfer.
    static_cast<Transfer*>(user)->response.append(data, size * count);
    return size * count;
}

// Hands the result to the main thread; a request cancelled by then gets nothing.
void Deliver(const State& state, HttpResult result) {
    MainThread::Post([state, result = std::move(result)]() mutable {
        if (state->cancelled || state->done) return;
        // Set before the callback runs, so that the callback finds the request done and its result
        // in place.
        state->done = true;
        state->result = std::move(result);
        // Moved to a local, so the function object stays alive while it runs even if the callback
        // drops or reassigns its request handle.
        auto callback = std::move(state->callback);
        state->callback = nullptr;
        if (callback) callback(state->result);
    });
}

HttpResult Failure(HttpErrorKind kind, std::string text) {
    HttpResult r;
    r.errorKind = kind;
    r.errorText = std::move(text);
    return r;
}

// The runtime's HTTP client: one thread drives every transfer through a curl multi handle, which
// keeps connections open for reuse. The thread starts with the first request; when the runtime
// shuts down it stops, and the handle's connections close with it.
class Worker : public Facility {
public:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~Worker() override {
        // The thread uses multi_ until it is joined, so it must stop before the cleanup. After
        // ShutDown this second Stop finds nothing to join.
        Stop();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }
    void ShutDown() override { Stop(); }

    void Submit(Job job) {
        {
            std::lock_guard lock(mutex_);
            // After Stop a job is dropped uncounted and no thread is started again.
            if (stop_) return;
            queue_.push_back(std::move(job));
            // Counted under the same lock as the push, so WaitIdle can't see zero while a job is
            // still queued.
            ++inFlight_;
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        // A wake-up sent while the thread is not polling ends its next poll at once, so a job
        // queued just before the poll is not left waiting.
        curl_multi_wakeup(multi_);
    }
    void Wake() { curl_multi_wakeup(multi_); }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        // Joined outside the lock, because Run needs the mutex to see stop_; holding it here would
        // deadlock.
        if (thread_.joinable()) thread_.join();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return inFlight_ == 0; });
    }

private:
    void Run() {
        for (;;) {
            std::deque<Job> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                // Takes the whole queue at once, so that the lock is not held during curl's work
                // and Submit doesn't wait for the network.
                fresh.swap(queue_);
            }
            for (auto& job : fresh) Start(std::move(job));
            DropCancelled();
            int running = 0;
            curl_multi_perform(multi_, &running);
            FinishCompleted();
            // Sleeps until a socket is ready, a curl timer is due or a wake-up comes, for at most
            // a second.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by the stop get no result. Each handle must leave the multi handle
        // before its Transfer cleans it up.
        for (auto& t : active_) curl_multi_remove_handle(multi_, t->easy);
        active_.clear();
    }

    void Start(Job job) {
        // Cancelled while still queued: nothing was started, but the job was counted in Submit and
        // must be counted out.
        if (job.state->cancelled) return Ended();
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy = curl_easy_init();
        if (!t->easy) {
            Deliver(t->job.state, Failure(HttpErrorKind::Connection, "the transfer could not be started"));
            return Ended();
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        // Keeps curl from using signals for time-outs, which are not fit for a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        // Covers the whole transfer, connecting and redirects included; 0 sets no limit.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->job.timeOutMs);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Holds redirects to the same two protocols, so an answer can't lead to a local file, for
        // example.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        if (t->job.post) {
            t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
            // No "Expect: 100-continue" round trip before larger bodies.
            t->headers = curl_slist_append(t->headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
            // Curl does not copy this body. The pointer is taken after the job was moved into the
            // Transfer, so it stays valid until the handle is gone.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->job.body.c_str());
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            // Deliver comes before Ended here and in FinishCompleted, so that the result is
            // already posted when WaitIdle returns.
            Deliver(t->job.state, Failure(HttpErrorKind::Connection, "the transfer could not be started"));
            return Ended();
        }
        active_.push_back(std::move(t));
    }

    void DropCancelled() {
        for (auto it = active_.begin(); it != active_.end();) {
            if ((*it)->job.state->cancelled) {
                curl_multi_remove_handle(multi_, (*it)->easy);
                it = active_.erase(it);
                Ended();
            } else {
                ++it;
            }
        }
    }

    void FinishCompleted() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out first, because the message is no longer valid once its handle is removed
            // from the multi handle.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            for (auto it = active_.begin(); it != active_.end(); ++it) {
                if ((*it)->easy != easy) continue;
                Deliver((*it)->job.state, ResultOf(**it, code));
                curl_multi_remove_handle(multi_, easy);
                active_.erase(it);
                Ended();
                // The erase made the iterator invalid, so the search must end here.
                break;
            }
        }
    }

    static HttpResult ResultOf(Transfer& t, CURLcode code) {
        HttpResult r;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        // A transfer can fail after its status line came: a time-out in the middle of the body
        // gives status 200 with the kind TimeOut and no body.
        if (code != CURLE_OK) {
            r.errorKind =
                code == CURLE_OPERATION_TIMEDOUT ? HttpErrorKind::TimeOut : HttpErrorKind::Connection;
            r.errorText = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
            return r;
        }
        r.body = std::move(t.response);
        // To curl an error status is a completed transfer, so a 404 arrives here with its body
        // kept and succeeded left false.
        if (status >= 400) {
            r.errorKind = HttpErrorKind::Http;
            r.errorText = "HTTP error " + std::to_string(status);
            return r;
        }
        r.succeeded = true;
        return r;
    }

    // One transfer ended; its result, if any, is already queued for the main thread.
    void Ended() {
        {
            std::lock_guard lock(mutex_);
            --inFlight_;
        }
        idle_.notify_all();
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    // Jobs queued or running, guarded by mutex_.
    int inFlight_ = 0;
    bool stop_ = false;
    std::vector<std::unique_ptr<Transfer>> active_;  // transfer thread only
};

// The current runtime's client; none without a runtime (a request dropped after it is gone).
Worker* TheWorker() {
    return Runtime::Exists() ? Runtime::Current().Find<Worker>() : nullptr;
}

long TimeOutMs(double seconds) {
    // Rounds to the nearest millisecond: 0.0126 s is 12.6, plus 0.5 is 13.1, cut to 13.
    return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L;
}

}  // namespace

HttpRequest HttpClient::Get(const std::string& url, double timeOutSeconds, HttpCallback onDone) {
    auto state = std::make_shared<detail::HttpRequestState>();
    state->callback = std::move(onDone);
    Runtime::Current().Get<Worker>().Submit(Job{state, url, false, {}, TimeOutMs(timeOutSeconds)});
    return HttpRequest(state);
}

HttpRequest HttpClient::PostForm(const std::string& url, const FormFields& fields, double timeOutSeconds,
                                 HttpCallback onDone) {
    auto state = std::make_shared<detail::HttpRequestState>();
    state->callback = std::move(onDone);
    Runtime::Current().Get<Worker>().Submit(
        Job{state, url, true, EncodeForm(fields), TimeOutMs(timeOutSeconds)});
    return HttpRequest(state);
}

std::string HttpClient::EncodeForm(const FormFields& fields) {
    auto escape = [](const std::string& text) {
        // Escaping each part by itself keeps "&" and "=" as separators only: {"a b", "c&d"}, {"x",
        // "1"} becomes "a%20b=c%26d&x=1". The returned text belongs to curl and goes back through
        // curl_free.
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (!escaped) throw std::bad_alloc();
        std::string out(escaped);
        curl_free(escaped);
        return out;
    };
    std::string body;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& [name, value] = fields[i];
        if (i > 0) body += '&';
        body += escape(name);
        body += '=';
        body += escape(value);
    }
    return body;
}

void HttpClient::WaitIdle() {
    if (Worker* worker = TheWorker()) worker->WaitIdle();
}

void HttpClient::WakeTransfers() {
    if (Worker* worker = TheWorker()) worker->Wake();
}

void HttpClient::AddTo(Runtime& runtime) {
    runtime.Add<Worker>();
}

}  // namespace engine::http
