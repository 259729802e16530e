#pragma once
// Brings the game data up to date once per run, during the splash: the built-in defaults, laid over
// by the copy cached on the device, handed to the remote-configuration service as its defaults,
// then the fetched values applied and cached. Every step that fails keeps the values in place.
#include <memory>
#include <string>

#include "SystemsAndManagers/RemoteData.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/services/RemoteConfigService.h"

class RemoteConfigManager : public SingletonComponent<RemoteConfigManager> {
public:
    // Raised on the main thread at the end of each load that ends with usable values.
    engine::Event<> OnRemoteConfigLoaded;
    // The current game data (RemoteData::Instance()).
    RemoteData remoteData;
    // Loading has ended and the values are usable.
    bool isLoaded = false;
    // Loading has failed; the values in place stay in use.
    bool isError = false;
    // Taken on the main thread when loading begins, so the worker task can build the cache path.
    std::string persistentDataPath;

    // Starts a load unless one has ended loaded.
    void GetConfigs();

    // The cache file: the data folder, with "/" for every backslash, and "/RemoteConfigData.json".
    std::string RemoteConfigPath();
    // Lays the cache over remoteData; writes the cache from remoteData when there is none.
    void GetRemoteConfigFromStorage();
    // Writes remoteData, enciphered, as the whole cache file; fails when the file cannot be written.
    void SaveRemoteConfigToStorage();

private:
    engine::Routine GetConfigsIE();
    void OnSettingsApplied(const engine::services::RemoteConfigResult& result);
    void OnDefaultsSet(const engine::services::RemoteConfigResult& result);
    void OnFetchedAndActivated(const engine::services::RemoteConfigResult& result);
    void OnFetchStatusChecked();
    void Fail(const std::string& line);
    void Loaded();
    static void WriteCache(const RemoteData& data, const std::string& path);
};
