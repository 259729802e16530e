#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Native/ADSManager.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/testing/TestWorld.h"

using engine::audio::AudioListener;
using engine::services::AdMediation;
using engine::services::AnalyticsLog;

namespace {
// An agent whose video closes at once and whose reward notice the test raises when it likes.
class ScriptedAgent : public AdMediation {
public:
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo() override {
        ++shown;
        engine::MainThread::Post([this] { onRewardedVideoAdClosed.Invoke(); });
    }
    int shown = 0;
};

struct Ads {
    engine::testing::TestWorld world;
    ADSManager* ads = nullptr;
    std::vector<bool> answers;

    Ads() { Build(); }
    explicit Ads(std::shared_ptr<AdMediation> agent) {
        AdMediation::SetAgent(std::move(agent));
        Build();
    }
    void Build() {
        RegisterWindowTemplates();
        world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
        ads = &world.scene().CreateObject("ADSManager").AddComponent<ADSManager>();
        world.Step();
        AudioListener::SetVolume(0.8f);
    }
    void Show() {
        ads->ShowRewarded([this](bool rewarded) { answers.push_back(rewarded); });
    }
    bool Covered() { return DialogSystem::Instance()->LoadingArea->activeSelf(); }
};
}  // namespace

TEST(ADSManager, AnEarnedVideoPlaysMutedThenCoversTheGameForASecondAndCallsBackOnce) {
    Ads a;
    a.Show();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    a.world.Step();  // the video opens, rewards and closes
    a.world.RunFor(0.9f);
    EXPECT_TRUE(a.Covered());
    EXPECT_TRUE(a.answers.empty());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    a.world.RunFor(0.2f);
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_FALSE(a.Covered());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    a.world.RunFor(1.0f);
    EXPECT_EQ(a.answers.size(), 1u);
}

TEST(ADSManager, AVideoWatchedWithoutItsRewardOrFailingToShowAnswersFalse) {
    {
        Ads a;
        engine::Settings::Set("adRewardedVideoEarned", "false");
        a.Show();
        a.world.RunFor(1.2f);
        EXPECT_EQ(a.answers, std::vector<bool>{false});
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    }

    // Ready when asked, failing when shown.
    struct Failing : AdMediation {
        bool IsRewardedVideoAvailable() override { return true; }
        void ShowRewardedVideo() override {
            engine::MainThread::Post([this] { onRewardedVideoAdShowFailed.Invoke(Error{"", 7}); });
        }
    };
    Ads b(std::make_shared<Failing>());
    engine::LogCapture log;
    b.Show();
    b.world.RunFor(1.2f);
    EXPECT_EQ(b.answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("Kiro : RewardedVideoAdShowFailedEvent : [NAN_DESC : 7]"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
}

TEST(ADSManager, NoVideoReadyAnswersFalseAtOnceWithoutShowingOne) {
    Ads a;
    engine::Settings::Set("adRewardedVideoAvailable", "false");
    a.Show();
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    auto local = std::dynamic_pointer_cast<engine::services::LocalAdMediation>(AdMediation::Agent());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Requests(), std::vector<std::string>{"IsRewardedVideoAvailable"});
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
}

TEST(ADSManager, WithoutAnAgentTheBeaconGoesOutAndTheCallerHearsFalse) {
    Ads a(nullptr);
    a.Show();
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    EXPECT_EQ(AnalyticsLog::Events("engine", "game_debug_error_6").size(), 1u);
    EXPECT_FALSE(a.ads->IsRewardedLoaded());
}

TEST(ADSManager, ARewardNoticeDuringTheCoverStillCounts) {
    auto agent = std::make_shared<ScriptedAgent>();
    Ads a(agent);
    a.Show();
    a.world.RunFor(0.5f);
    ASSERT_EQ(agent->shown, 1);
    EXPECT_TRUE(a.Covered());
    agent->onRewardedVideoAdRewarded.Invoke();
    a.world.RunFor(0.6f);
    EXPECT_EQ(a.answers, std::vector<bool>{true});
}

TEST(ADSManager, ACoverAlreadyUpIsLeftAsItWasAndReported) {
    Ads a;
    DialogSystem::ShowLoading("saving");
    a.Show();
    a.world.RunFor(1.2f);
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_TRUE(a.Covered());
    EXPECT_EQ(AnalyticsLog::Events("engine", "game_debug_error_8").size(), 1u);
    EXPECT_EQ(AnalyticsLog::Events("engine", "game_debug_error_9").size(), 1u);
}
