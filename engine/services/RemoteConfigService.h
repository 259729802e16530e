#pragma once
// The remote-configuration service: defaults set by the game, laid over by the values of the last
// activated fetch. A fetch is one HTTP GET of the setting "remoteConfigUrl" whose reply is a JSON
// object of key/value pairs (through engine/http); an empty URL means offline (the fetch ends at
// once, nothing fetched).
// Every asynchronous operation completes on the main thread, at the start of a later frame.
// Fetched values live for the run only.
#include <functional>
#include <string>

#include "engine/core/Json.h"
#include "engine/services/RemoteConfigValue.h"

namespace engine {
class Runtime;
}

namespace engine::services {

enum class RemoteConfigFetchStatus { Success = 0, Failure = 1, Pending = 2 };

struct RemoteConfigSettings {
    // 0: the setting "remoteConfigFetchTimeoutSeconds" (10 s when it is not set).
    long long fetchTimeoutInMilliseconds = 0;
    // A fetch within this time of the last successful one sends no request and activates what that
    // one fetched.
    long long minimumFetchIntervalInMilliseconds = 0;
};

struct RemoteConfigResult {
    bool succeeded = false;
    std::string errorText;  // why the operation failed; empty on success
};

using RemoteConfigCallback = std::function<void(const RemoteConfigResult&)>;

class RemoteConfigService {
public:
    // Negative numbers fail the operation and keep the settings in place.
    static void SetConfigSettingsAsync(const RemoteConfigSettings& settings, RemoteConfigCallback onDone);
    // A JSON object of key to value (truth values, numbers, texts); anything else fails.
    static void SetDefaultsAsync(const Json& defaults, RemoteConfigCallback onDone);
    // Fetches and, when the reply is a JSON object, activates it in place of the earlier fetch.
    // Fails (status Failure) on no connection, the time-out, an HTTP error or a reply that is not a
    // JSON object; offline it succeeds with status Failure and activates nothing new.
    static void FetchAndActivateAsync(RemoteConfigCallback onDone);

    // Pending before the first fetch ends and while one runs.
    static RemoteConfigFetchStatus LastFetchStatus();
    // Every key with a default or an activated value; activated values win.
    static RemoteConfigValues AllValues();
    static RemoteConfigSettings settings();
    // Number of fetch requests sent since the last reset; for tests and diagnostics.
    static int requestCount();

    // Blocks until every running fetch has ended and its completion is queued; tests and shutdown.
    static void WaitIdle();
    // Forgets settings, defaults, fetched values and running fetches (whose completions are dropped).
    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine::services
