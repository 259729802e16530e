#pragma once
// The in-game advertising of this build: no adverts are fetched. It keeps what it was told (the
// key, whether it started, the restriction of user data, the camera's object) for tests and logs,
// and writes every request to the engine log as "[InGameAds] " followed by its name; the key is
// never logged.
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/InGameAdService.h"
#include "engine/services/RequestLog.h"

namespace engine::services {

class LocalInGameAdService : public InGameAdService {
public:
    void SetApiKey(const std::string& apiKey) override;
    void Initialize(const std::string& apiKey, Mode mode, bool restrictUserDataCollection,
                    const UserData& userData) override;
    void SetMainCamera(Camera* camera) override;

    std::string apiKey() const;
    bool initialized() const;
    bool userDataRestricted() const;
    // The name of the camera's object; empty when none is set.
    std::string cameraName() const;
    // The requests in the order they came ("SetApiKey", "Initialize restricted", "SetMainCamera Main").
    std::vector<std::string> Requests() const;

private:
    void Record(const std::string& request) { requests_.Record(request); }

    mutable std::mutex mutex_;
    RequestLog requests_{"[InGameAds] "};
    std::string apiKey_;
    bool initialized_ = false;
    bool restricted_ = false;
    std::string cameraName_;
};

}  // namespace engine::services
