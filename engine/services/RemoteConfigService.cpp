/*
 * Keeps remote configuration in one state object per runtime, behind one mutex: the settings, the
 * defaults and the values of the last good fetch. Setters replace their part and answer through
 * Complete, which posts the callback to the main thread; a fetch hands its callback to the HTTP
 * client and answers from there. AllValues merges the layers on request. Reset raises a generation
 * number, and an answer that carries an older number is dropped. Callbacks run with the mutex
 * released, so they may call the service again. AddTo must have put the state in the runtime
 * before other calls.
 */
#include "engine/services/RemoteConfigService.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/http/HttpClient.h"

namespace engine::services {
namespace {
using Clock = std::chrono::steady_clock;

constexpr double kDefaultTimeOutSeconds = 10.0;

struct RemoteConfigState : Facility {
    std::mutex mutex;
    // The fetches under way; dropping a request cancels it.
    std::map<int, http::HttpRequest> running;
    // Reset leaves this counter running, so an id from before a Reset does not name a fetch
    // started after it.
    int nextRequestId = 0;
    // Raised by Reset; work in flight compares its own copy with this one to learn that it is out
    // of date.
    long generation = 0;
    RemoteConfigSettings settings;
    RemoteConfigValues defaults;
    RemoteConfigValues activated;
    RemoteConfigFetchStatus status = RemoteConfigFetchStatus::Pending;
    std::optional<Clock::time_point> lastSuccess;
    int requests = 0;
};
RemoteConfigState& S() {
    return Runtime::Current().Get<RemoteConfigState>();
}

// Takes the mutex itself, so callers must have released it. The generation is noted now and
// compared again when the posted task runs: a Reset in between silences the callback.
void Complete(RemoteConfigCallback onDone, RemoteConfigResult result) {
    long generation;
    {
        std::lock_guard lock(S().mutex);
        generation = S().generation;
    }
    MainThread::Post([onDone = std::move(onDone), result = std::move(result), generation] {
        {
            std::lock_guard lock(S().mutex);
            if (S().generation != generation) return;
        }
        if (onDone) onDone(result);
    });
}

// The fetched reply as values, or why it cannot be used.
bool ReadReply(const http::HttpResult& reply, long timeOutMs, RemoteConfigValues& values,
               std::string& error) {
    if (!reply.succeeded) {
        error = reply.errorKind == http::HttpErrorKind::TimeOut
                    ? "remote configuration fetch timed out after " + std::to_string(timeOutMs) + " ms"
                    : "remote configuration fetch failed: " + reply.errorText;
        return false;
    }
    // With exceptions off, malformed text gives a discarded value, which is no object, so it ends
    // in the same error as a reply like [1,2].
    Json object = Json::parse(reply.body, nullptr, /*allow_exceptions*/ false);
    if (!object.is_object()) {
        error = "remote configuration reply is not a JSON object";
        return false;
    }
    for (auto& [key, value] : object.items()) {
        // A null leaves the key out, so AllValues falls back to the default under it.
        if (value.is_null()) continue;
        values[key] = RemoteConfigValue::FromJson(value, RemoteConfigValue::Source::Remote);
    }
    return true;
}

// The game's own number wins, then the engine setting in seconds, then the constant: 0 with a
// setting of 2.5 gives 2500 ms.
long TimeOutMs(const RemoteConfigSettings& settings) {
    if (settings.fetchTimeoutInMilliseconds > 0)
        return static_cast<long>(settings.fetchTimeoutInMilliseconds);
    double seconds = Settings::GetDouble("remoteConfigFetchTimeoutSeconds", kDefaultTimeOutSeconds);
    // Written as a negation so that not-a-number falls back to the default too, along with zero
    // and negative numbers.
    if (!(seconds > 0)) seconds = kDefaultTimeOutSeconds;
    return static_cast<long>(seconds * 1000.0);
}
}  // namespace

void RemoteConfigService::SetConfigSettingsAsync(const RemoteConfigSettings& settings,
                                                 RemoteConfigCallback onDone) {
    if (settings.fetchTimeoutInMilliseconds < 0 || settings.minimumFetchIntervalInMilliseconds < 0) {
        Complete(std::move(onDone), {false, "remote configuration settings cannot be negative"});
        return;
    }
    {
        std::lock_guard lock(S().mutex);
        // A fetch already under way keeps the time-out it started with.
        S().settings = settings;
    }
    Complete(std::move(onDone), {true, {}});
}

// Replaces the whole set, so keys of an earlier call that are absent here lose their default.
// Unlike a fetched null, a null here is kept, as the text "null".
void RemoteConfigService::SetDefaultsAsync(const Json& defaults, RemoteConfigCallback onDone) {
    if (!defaults.is_object()) {
        Complete(std::move(onDone), {false, "remote configuration defaults must be a JSON object"});
        return;
    }
    RemoteConfigValues values;
    for (auto& [key, value] : defaults.items())
        values[key] = RemoteConfigValue::FromJson(value, RemoteConfigValue::Source::Default);
    {
        std::lock_guard lock(S().mutex);
        S().defaults = std::move(values);
    }
    Complete(std::move(onDone), {true, {}});
}

void RemoteConfigService::FetchAndActivateAsync(RemoteConfigCallback onDone) {
    const std::string url = Settings::GetString("remoteConfigUrl");
    auto& s = S();
    std::unique_lock lock(s.mutex);
    if (url.empty()) {
        s.status = RemoteConfigFetchStatus::Failure;
        // Complete locks the same non-recursive mutex; calling it with the lock held would
        // deadlock.
        lock.unlock();
        Complete(std::move(onDone), {true, {}});
        return;
    }
    const auto now = Clock::now();
    // Only a successful fetch starts the interval, so a failed one can be retried at once. With
    // 60000 ms, a call 20 s after a success answers from what is there, and one at exactly 60 s
    // sends a request. An interval of 0 holds nothing back.
    if (s.lastSuccess &&
        now - *s.lastSuccess < std::chrono::milliseconds(s.settings.minimumFetchIntervalInMilliseconds)) {
        lock.unlock();
        Complete(std::move(onDone), {true, {}});
        return;
    }
    const long timeOutMs = TimeOutMs(s.settings);
    // Generation and id are copied under the lock, because the completion runs later and must
    // recognise a Reset that came meanwhile.
    const long generation = s.generation;
    const int id = ++s.nextRequestId;
    s.status = RemoteConfigFetchStatus::Pending;
    ++s.requests;
    lock.unlock();

    // Runs on the main thread at the frame start after the transfer ended.
    auto done = [generation, id, timeOutMs, onDone = std::move(onDone)](const http::HttpResult& reply) {
        auto& s = S();
        RemoteConfigValues values;
        std::string error;
        const bool ok = ReadReply(reply, timeOutMs, values, error);
        {
            std::lock_guard lock(s.mutex);
            // Reset has already taken this fetch out of the running ones, so neither state nor
            // callback is touched.
            if (s.generation != generation) return;
            if (ok) {
                // The earlier fetch is replaced whole: a key missing from this reply goes back to
                // its default. A failed fetch leaves the earlier values active.
                s.activated = std::move(values);
                s.status = RemoteConfigFetchStatus::Success;
                s.lastSuccess = Clock::now();
            } else {
                s.status = RemoteConfigFetchStatus::Failure;
            }
        }
        // Called between the two locked parts, so the callback can already read the new values and
        // status. If it calls Reset, the erase below finds no entry and does nothing.
        if (onDone) onDone({ok, error});
        std::lock_guard lock(s.mutex);
        s.running.erase(id);
    };
    http::HttpRequest request =
        http::HttpClient::Get(url, static_cast<double>(timeOutMs) / 1000.0, std::move(done));
    lock.lock();
    // Storing the request keeps it alive past this function. After a Reset since the unlock it is
    // not stored, and goes away with the local variable.
    if (s.generation == generation) s.running.emplace(id, std::move(request));
}

RemoteConfigFetchStatus RemoteConfigService::LastFetchStatus() {
    std::lock_guard lock(S().mutex);
    return S().status;
}

RemoteConfigValues RemoteConfigService::AllValues() {
    std::lock_guard lock(S().mutex);
    RemoteConfigValues all = S().defaults;
    // Default speed "5" and fetched speed "7" give "7" with source Remote; a key with only a
    // default keeps source Default.
    for (auto& [key, value] : S().activated) all[key] = value;
    return all;
}

RemoteConfigSettings RemoteConfigService::settings() {
    std::lock_guard lock(S().mutex);
    return S().settings;
}

int RemoteConfigService::requestCount() {
    std::lock_guard lock(S().mutex);
    return S().requests;
}

void RemoteConfigService::WaitIdle() {
    http::HttpClient::WaitIdle();
}

void RemoteConfigService::AddTo(Runtime& runtime) {
    runtime.Add<RemoteConfigState>();
}

void RemoteConfigService::Reset() {
    // Declared before the lock, so it is destroyed after the lock is released: the requests are
    // cancelled without holding the mutex.
    std::map<int, http::HttpRequest> dropped;
    std::lock_guard lock(S().mutex);
    auto& s = S();
    ++s.generation;
    dropped.swap(s.running);
    s.settings = {};
    s.defaults.clear();
    s.activated.clear();
    s.status = RemoteConfigFetchStatus::Pending;
    s.lastSuccess.reset();
    s.requests = 0;
}

}  // namespace engine::services
