/*
 * Remembers the configuration the game hands over and records each request, without starting
 * anything behind it. The setters and the getters share the fields under mutex_, and strings are
 * returned as copies, so they stay valid after the lock is released.
 */
#include "engine/services/LocalInGameAdService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine::services {

void LocalInGameAdService::SetApiKey(const std::string& apiKey) {
    Record("SetApiKey");
    std::lock_guard lock(mutex_);
    apiKey_ = apiKey;
}

void LocalInGameAdService::Initialize(const std::string& apiKey, Mode mode, bool restrictUserDataCollection,
                                      const UserData&) {
    Record(std::string("Initialize ") + (mode == Mode::Mobile ? "mobile" : "desktop") +
           (restrictUserDataCollection ? " restricted" : " unrestricted"));
    std::lock_guard lock(mutex_);
    // An empty key is refused before any field changes, so a service that was already initialized
    // keeps its earlier key, state and restriction.
    if (apiKey.empty()) {
        Log::Error("[InGameAds] No API key: the service does not start");
        return;
    }
    apiKey_ = apiKey;
    initialized_ = true;
    restricted_ = restrictUserDataCollection;
}

void LocalInGameAdService::SetMainCamera(Camera* camera) {
    // Only the object's name is kept, not the camera, so the camera may be destroyed later. A null
    // camera and a nameless object both record "(none)" and leave cameraName_ empty.
    const std::string name = camera ? camera->gameObject().name() : std::string();
    Record("SetMainCamera " + (name.empty() ? std::string("(none)") : name));
    std::lock_guard lock(mutex_);
    cameraName_ = name;
}

std::string LocalInGameAdService::apiKey() const {
    std::lock_guard lock(mutex_);
    return apiKey_;
}
bool LocalInGameAdService::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}
bool LocalInGameAdService::userDataRestricted() const {
    std::lock_guard lock(mutex_);
    return restricted_;
}
std::string LocalInGameAdService::cameraName() const {
    std::lock_guard lock(mutex_);
    return cameraName_;
}
std::vector<std::string> LocalInGameAdService::Requests() const {
    return requests_.All();
}

}  // namespace engine::services
