/*
 * Checks how InGameAdManager starts the in-game advertising service with the key, the stored
 * consent and the main camera. Scene installs a local service that records its requests. A test
 * first sets the preference and the camera, because Start() creates the manager and runs the frame
 * in which it does its work.
 */
#include <gtest/gtest.h>

#include "Native/AdConsent.h"
#include "Native/InGameAdManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/services/InGameAdService.h"
#include "engine/services/LocalInGameAdService.h"
#include "engine/testing/TestWorld.h"

using engine::services::InGameAdService;
using engine::services::LocalInGameAdService;

namespace {
struct Scene {
    engine::testing::TestWorld world;
    std::shared_ptr<LocalInGameAdService> service = std::make_shared<LocalInGameAdService>();
    Scene() { InGameAdService::SetAgent(service); }
    void Start() {
        world.scene().CreateObject("InGameAdManager").AddComponent<InGameAdManager>();
        world.Step();
    }
};
}  // namespace

TEST(InGameAdManager, StartsTheServiceWithTheKeySettingAndThePlayersCamera) {
    Scene s;
    engine::Prefs::SetString(AdConsent::PreferenceKey, "1~2878");
    auto& camera = s.world.scene().CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
    s.Start();
    EXPECT_TRUE(s.service->initialized());
    EXPECT_EQ(s.service->apiKey(), engine::Settings::GetString(InGameAdManager::ApiKeySetting));
    EXPECT_EQ(s.service->apiKey().size(), 88u);
    EXPECT_FALSE(s.service->userDataRestricted());
    EXPECT_EQ(s.service->cameraName(), "Main Camera");
    // Comparing the whole list fixes the order too: the key comes before initialisation and the
    // camera after it.
    EXPECT_EQ(s.service->Requests(), (std::vector<std::string>{"SetApiKey", "Initialize mobile unrestricted",
                                                               "SetMainCamera Main Camera"}));
}

TEST(InGameAdManager, WithoutConsentUserDataIsRestrictedAndWithoutACameraTheStepIsLoggedAndSkipped) {
    Scene s;
    // 12878 only contains the digits of 2878 and is a different id, so it gives no consent.
    engine::Prefs::SetString(AdConsent::PreferenceKey, "1~12878");
    engine::LogCapture log;
    s.Start();
    EXPECT_TRUE(s.service->initialized());
    EXPECT_TRUE(s.service->userDataRestricted());
    EXPECT_TRUE(s.service->cameraName().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[InGameAdManager] The scene has no vehicle camera"));
    // The capture began before the manager started, so this covers its startup lines: the key must
    // not appear in them.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(s.service->apiKey()), std::string::npos);
}
