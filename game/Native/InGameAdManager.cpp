/*
 * Starts the in-game advert service together with its component, handing over the key, the consent
 * decision and a user record that tells nothing, and last the camera.
 */
#include "Native/InGameAdManager.h"

#include "Native/AdConsent.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/services/InGameAdService.h"

namespace {
using engine::services::InGameAdService;

// The camera the follow camera drives: the scene's main camera.
engine::Camera* VehicleCameraCamera() {
    return engine::Camera::main();
}
}  // namespace

// Read once here; InitializeInGameAds uses whatever the public field holds when it runs.
InGameAdManager::InGameAdManager() : apiKey(engine::Settings::GetString(ApiKeySetting)) {}

void InGameAdManager::InitializeInGameAds() {
    auto service = InGameAdService::Agent();
    if (!service) {
        engine::Log::Warning("[InGameAdManager] The device has no in-game advertising");
        return;
    }
    InGameAdService::UserData userData;
    userData.ageSegment = InGameAdService::AgeSegment::Unknown;
    userData.gender = InGameAdService::Gender::Unknown;
    userData.text = "";
    service->SetApiKey(apiKey);
    // The consent answer is negated: the third argument is true when the player has not consented,
    // which includes having no stored consent text.
    service->Initialize(apiKey, InGameAdService::Mode::Mobile, !AdConsent::IsGiven(), userData);
    engine::Camera* camera = VehicleCameraCamera();
    if (!camera) {
        engine::Log::Warning("[InGameAdManager] The scene has no vehicle camera: adverts are not measured");
        return;
    }
    service->SetMainCamera(camera);
}
