/*
 * Loads the game data in a chain of asynchronous steps. A routine waits for the platform services,
 * rebuilds the defaults, lays the enciphered cache file over them, and then passes settings,
 * defaults and a fetch request to the remote-configuration service, each callback starting the
 * next step or ending the load through Fail. After the fetch, a worker task applies the values to
 * a copy and writes the cache, and the copy replaces remoteData on the main thread. isLoaded and
 * isError record the outcome.
 */
#include "SystemsAndManagers/RemoteConfigManager.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

#include "Native/PluginCenter.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "Utilities/Extensions.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/TaskPool.h"
#include "engine/platform/Files.h"

namespace {
using engine::services::RemoteConfigFetchStatus;
using engine::services::RemoteConfigResult;
using engine::services::RemoteConfigService;

// Hands work to the main thread.
void OnMainThread(std::function<void()> action) {
    engine::MainThread::Post(std::move(action));
}

// An initialisation error counts as started, so the wait in GetConfigsIE ends either way and
// ServicesFailed then tells the two apart. While there is no PluginCenter the wait goes on.
bool ServicesStarted() {
    PluginCenter* center = PluginCenter::Instance();
    return center && (center->isInitializedServices() || center->isServicesInitializedWithError());
}

bool ServicesFailed() {
    PluginCenter* center = PluginCenter::Instance();
    return center && center->isServicesInitializedWithError();
}
}  // namespace

void RemoteConfigManager::GetConfigs() {
    // A failed load leaves isLoaded false, so a later call tries again.
    if (isLoaded) return;
    StartRoutine(GetConfigsIE());
}

std::string RemoteConfigManager::RemoteConfigPath() {
    if (persistentDataPath.empty()) persistentDataPath = engine::Application::persistentDataPath().string();
    std::string folder = persistentDataPath;
    // With a data folder of C:\Game\Data the result is C:/Game/Data/RemoteConfigData.json.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder + "/RemoteConfigData.json";
}

// Works from its arguments alone and touches no member, so the worker task can call it on its own
// copy.
void RemoteConfigManager::WriteCache(const RemoteData& data, const std::string& path) {
    std::optional<std::string> enciphered =
        EncryptionAndDecryption::Encrypt(Extensions::SerializeSaveSystemObject(data));
    engine::Files::WriteAllAtomic(path, enciphered.value_or(std::string()));
}

void RemoteConfigManager::SaveRemoteConfigToStorage() {
    WriteCache(remoteData, RemoteConfigPath());
}

void RemoteConfigManager::GetRemoteConfigFromStorage() {
    const std::string path = RemoteConfigPath();
    if (!engine::Files::Exists(path)) {
        // The cache only saves a later start the defaults' work; the load goes on without it.
        try {
            SaveRemoteConfigToStorage();
        } catch (const std::exception& e) {
            engine::Log::Error("RemoteConfigManager cannot write the cache: " + std::string(e.what()));
        }
        return;
    }
    std::optional<std::string> text = engine::Files::ReadAll(path);
    if (!text) return;
    std::optional<std::string> json = EncryptionAndDecryption::Decrypt(*text);
    if (!json || json->empty()) return;
    try {
        // The new object starts from the defaults and the cache is laid over it. Parsing into a
        // separate object means that a cache failing halfway leaves remoteData untouched.
        RemoteData cached = engine::Json::parse(*json).get<RemoteData>();
        remoteData = std::move(cached);
    } catch (const std::exception&) {
        // An unreadable cache leaves the defaults.
    }
}

engine::Routine RemoteConfigManager::GetConfigsIE() {
    persistentDataPath = engine::Application::persistentDataPath().string();
    while (!ServicesStarted()) co_await engine::NextFrame{};

    if (ServicesFailed()) {
        isLoaded = false;
        isError = true;
        engine::Log::Error("RemoteConfigManager ServicesInitializedWithError");
        co_return;
    }

    // Starting from fresh defaults keeps values of an earlier failed attempt out of this one. The
    // cache has to be in place before the service is given its defaults, because those are taken
    // from remoteData.
    remoteData = RemoteData();
    GetRemoteConfigFromStorage();

    engine::services::RemoteConfigSettings settings;
    settings.fetchTimeoutInMilliseconds = 0;
    // 3600000 milliseconds is one hour; a development build uses 0 instead.
    settings.minimumFetchIntervalInMilliseconds = engine::Application::isDevelopmentBuild() ? 0 : 3600000;
    engine::Ref<RemoteConfigManager> self(this);
    RemoteConfigService::SetConfigSettingsAsync(settings, [self](const RemoteConfigResult& result) {
        // The manager may be gone by the time the service answers, so self is tested inside the
        // callback.
        if (self) self->OnSettingsApplied(result);
    });
}

void RemoteConfigManager::OnSettingsApplied(const RemoteConfigResult& result) {
    if (!result.succeeded) return Fail("RemoteConfigManager setConfigSettingsAsyncTask error");
    engine::Ref<RemoteConfigManager> self(this);
    // GetValues runs after the cache was laid over, so the service's defaults carry the cached
    // values too.
    RemoteConfigService::SetDefaultsAsync(remoteData.GetValues(), [self](const RemoteConfigResult& r) {
        if (self) self->OnDefaultsSet(r);
    });
}

void RemoteConfigManager::OnDefaultsSet(const RemoteConfigResult& result) {
    if (!result.succeeded) return Fail("RemoteConfigManager setDefaultsAsyncTask error");
    engine::Ref<RemoteConfigManager> self(this);
    RemoteConfigService::FetchAndActivateAsync([self](const RemoteConfigResult& r) {
        if (self) self->OnFetchedAndActivated(r);
    });
}

void RemoteConfigManager::OnFetchedAndActivated(const RemoteConfigResult& result) {
    if (!result.succeeded) return Fail("RemoteConfigManager fetchAndActivateAsyncTask error");
    engine::Ref<RemoteConfigManager> self(this);
    // The next step reads remoteData and may raise OnRemoteConfigLoaded, both of which belong to
    // the main thread.
    OnMainThread([self] {
        if (self) self->OnFetchStatusChecked();
    });
}

void RemoteConfigManager::OnFetchStatusChecked() {
    // Without a successful last fetch there is nothing new to apply, so the load ends well with
    // the defaults and cache already in place.
    if (RemoteConfigService::LastFetchStatus() != RemoteConfigFetchStatus::Success) return Loaded();

    // The task works on a copy, which takes the place of the data in use on the main thread once
    // the task has ended: nothing ever reads a table while it changes.
    auto copy = std::make_shared<RemoteData>(remoteData);
    auto values =
        std::make_shared<const engine::services::RemoteConfigValues>(RemoteConfigService::AllValues());
    const std::string path = RemoteConfigPath();
    engine::Ref<RemoteConfigManager> self(this);
    try {
        engine::TaskPtr task = engine::TaskPool::Run([copy, values, path] {
            copy->OnFetchData(values.get());
            WriteCache(*copy, path);
        });
        task->ContinueWith([self, copy](const engine::Task& ended) {
            const bool completed = ended.status() == engine::Task::Status::RanToCompletion;
            const std::string error = ended.errorText();
            OnMainThread([self, copy, completed, error] {
                if (!self) return;
                // The copy is taken over even when the task failed: OnFetchData logs its own
                // errors and goes on, so a failure normally comes from the cache write, after the
                // values were applied. The assignment precedes Loaded so that listeners read the
                // new data.
                self->remoteData = std::move(*copy);
                if (completed) return self->Loaded();
                engine::Log::Error("RemoteConfigManager.FetchDataTask: " + error);
                self->isLoaded = false;
                self->isError = true;
            });
        });
    } catch (const std::exception& e) {
        // Reached when the task cannot be set up or started; errors inside the task arrive through
        // ContinueWith instead.
        engine::Log::Error("RemoteConfigManager.FetchDataTask2: " + std::string(e.what()));
        isLoaded = false;
        isError = true;
    }
}

void RemoteConfigManager::Fail(const std::string& line) {
    isLoaded = false;
    isError = true;
    engine::Log::Error(line);
}

void RemoteConfigManager::Loaded() {
    // The flags are set before the event, so a listener that checks isLoaded already sees true.
    isLoaded = true;
    isError = false;
    OnRemoteConfigLoaded.Invoke();
}
