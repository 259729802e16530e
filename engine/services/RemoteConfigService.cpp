#include "engine/services/RemoteConfigService.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine/core/Loop.h"
#include "engine/core/StaticResets.h"
#include "engine/core/TaskPool.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;

constexpr double kDefaultTimeOutSeconds = 10.0;
constexpr size_t kMaxReplyBytes = 4 * 1024 * 1024;

struct State {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    long generation = 0;
    RemoteConfigSettings settings;
    RemoteConfigValues defaults;
    RemoteConfigValues activated;
    RemoteConfigFetchStatus status = RemoteConfigFetchStatus::Pending;
    std::optional<Clock::time_point> lastSuccess;
    int requests = 0;
};
State& S() {
    static State s;
    return s;
}

const bool registered = [] {
    StaticResets::Add("RemoteConfigService", [] { RemoteConfigService::Reset(); });
    return true;
}();

void Complete(RemoteConfigCallback onDone, RemoteConfigResult result) {
    long generation;
    {
        std::lock_guard lock(S().mutex);
        generation = S().generation;
    }
    Loop::Post([onDone = std::move(onDone), result = std::move(result), generation] {
        {
            std::lock_guard lock(S().mutex);
            if (S().generation != generation) return;
        }
        if (onDone) onDone(result);
    });
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t bytes = size * count;
    if (body->size() + bytes > kMaxReplyBytes) return 0;  // aborts the transfer
    body->append(data, bytes);
    return bytes;
}

struct Fetched {
    bool ok = false;
    std::string error;
    RemoteConfigValues values;
};

// Runs on a worker thread.
Fetched Download(const std::string& url, long timeOutMs) {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Fetched out;
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "cannot start an HTTP transfer";
        return out;
    }
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeOutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        out.error = code == CURLE_OPERATION_TIMEDOUT ? "remote configuration fetch timed out after " + std::to_string(timeOutMs) + " ms"
                                                     : "remote configuration fetch failed: " +
                                                           std::string(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return out;
    }
    if (status >= 400) {
        out.error = "remote configuration fetch failed: HTTP " + std::to_string(status);
        return out;
    }
    Json reply = Json::parse(body, nullptr, /*allow_exceptions*/ false);
    if (!reply.is_object()) {
        out.error = "remote configuration reply is not a JSON object";
        return out;
    }
    for (auto& [key, value] : reply.items()) {
        if (value.is_null()) continue;
        out.values[key] = RemoteConfigValue::FromJson(value, RemoteConfigValue::Source::Remote);
    }
    out.ok = true;
    return out;
}

long TimeOutMs(const RemoteConfigSettings& settings) {
    if (settings.fetchTimeoutInMilliseconds > 0) return static_cast<long>(settings.fetchTimeoutInMilliseconds);
    double seconds = Settings::GetDouble("remoteConfigFetchTimeoutSeconds", kDefaultTimeOutSeconds);
    if (!(seconds > 0)) seconds = kDefaultTimeOutSeconds;
    return static_cast<long>(seconds * 1000.0);
}
}  // namespace

void RemoteConfigService::SetConfigSettingsAsync(const RemoteConfigSettings& settings, RemoteConfigCallback onDone) {
    if (settings.fetchTimeoutInMilliseconds < 0 || settings.minimumFetchIntervalInMilliseconds < 0) {
        Complete(std::move(onDone), {false, "remote configuration settings cannot be negative"});
        return;
    }
    {
        std::lock_guard lock(S().mutex);
        S().settings = settings;
    }
    Complete(std::move(onDone), {true, {}});
}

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
        lock.unlock();
        Complete(std::move(onDone), {true, {}});
        return;
    }
    const auto now = Clock::now();
    if (s.lastSuccess && now - *s.lastSuccess < std::chrono::milliseconds(s.settings.minimumFetchIntervalInMilliseconds)) {
        lock.unlock();
        Complete(std::move(onDone), {true, {}});
        return;
    }
    const long timeOutMs = TimeOutMs(s.settings);
    const long generation = s.generation;
    s.status = RemoteConfigFetchStatus::Pending;
    ++s.running;
    ++s.requests;
    lock.unlock();

    TaskPool::Run([url, timeOutMs, generation, onDone = std::move(onDone)]() mutable {
        Fetched fetched;
        try {
            fetched = Download(url, timeOutMs);
        } catch (const std::exception& e) {
            fetched.error = std::string("remote configuration fetch failed: ") + e.what();
        }
        Loop::Post([generation, fetched = std::move(fetched), onDone = std::move(onDone)]() mutable {
            auto& s = S();
            {
                std::lock_guard lock(s.mutex);
                if (s.generation != generation) return;
                if (fetched.ok) {
                    s.activated = std::move(fetched.values);
                    s.status = RemoteConfigFetchStatus::Success;
                    s.lastSuccess = Clock::now();
                } else {
                    s.status = RemoteConfigFetchStatus::Failure;
                }
            }
            if (onDone) onDone({fetched.ok, fetched.error});
        });
        {
            std::lock_guard lock(S().mutex);
            --S().running;
        }
        S().idle.notify_all();
    });
}

RemoteConfigFetchStatus RemoteConfigService::LastFetchStatus() {
    std::lock_guard lock(S().mutex);
    return S().status;
}

RemoteConfigValues RemoteConfigService::AllValues() {
    std::lock_guard lock(S().mutex);
    RemoteConfigValues all = S().defaults;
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
    std::unique_lock lock(S().mutex);
    S().idle.wait(lock, [] { return S().running == 0; });
}

void RemoteConfigService::Reset() {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    ++s.generation;
    s.settings = {};
    s.defaults.clear();
    s.activated.clear();
    s.status = RemoteConfigFetchStatus::Pending;
    s.lastSuccess.reset();
    s.requests = 0;
}

}  // namespace engine
