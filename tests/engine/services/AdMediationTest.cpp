/*
 * Checks the local ad agent by the notices it raises: a show or load request returns at once, and
 * its outcome arrives as events when the world is next stepped. Each test builds a TestWorld
 * first, hooks up a recorder where it needs notices, makes requests, steps, and compares the
 * recorded strings in order. The rewarded video tests take the registered agent from
 * AdMediation::Agent(), while the interstitial and banner tests make a LocalAdMediation of their
 * own. Settings changed inside a test steer which outcome the agent reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/testing/TestWorld.h"

using engine::services::AdMediation;
using engine::services::LocalAdMediation;

namespace {
// Writes every notice of the agent into a list.
struct Notices {
    engine::Object subscriber;  // owns the test's handlers
    std::vector<std::string> seen;
    // The handlers capture this, so the recorder must stay at one address while the agent can
    // still raise notices; a copy would leave them writing into the first object.
    explicit Notices(AdMediation& agent) {
        agent.onRewardedVideoAdOpened.Add(subscriber, [this] { seen.push_back("opened"); });
        agent.onRewardedVideoAdRewarded.Add(subscriber, [this] { seen.push_back("rewarded"); });
        agent.onRewardedVideoAdClosed.Add(subscriber, [this] { seen.push_back("closed"); });
        agent.onRewardedVideoAdShowFailed.Add(subscriber, [this](const AdMediation::Error& e) {
            seen.push_back("failed " + e.description + " " + std::to_string(e.code));
        });
    }
};
}  // namespace

TEST(LocalAdMediation, AVideoShownOpensRewardsAndClosesAtTheNextFrame) {
    engine::testing::TestWorld world;
    auto agent = AdMediation::Agent();
    ASSERT_TRUE(agent);
    Notices notices(*agent);
    EXPECT_TRUE(agent->IsRewardedVideoAvailable());
    agent->ShowRewardedVideo();
    // Showing only posts the notices. The Step below delivers all three in one frame, which is why
    // the list is still empty here.
    EXPECT_TRUE(notices.seen.empty());
    world.Step();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"opened", "rewarded", "closed"}));
    auto* local = dynamic_cast<LocalAdMediation*>(agent.get());
    ASSERT_NE(local, nullptr);
    // Asking for availability is logged as a request too, in call order with the show.
    EXPECT_EQ(local->Requests(), (std::vector<std::string>{"IsRewardedVideoAvailable", "ShowRewardedVideo"}));
}

TEST(LocalAdMediation, SettingsDecideWhetherAVideoIsReadyAndEarned) {
    engine::testing::TestWorld world;
    // An unearned video still opens and closes; just the rewarded notice is left out.
    engine::Settings::Set("adRewardedVideoEarned", "false");
    auto agent = AdMediation::Agent();
    Notices notices(*agent);
    agent->ShowRewardedVideo();
    world.Step();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"opened", "closed"}));

    notices.seen.clear();
    // The agent already exists at this point, so the setting has to take effect on a living agent
    // and not just when one is created.
    engine::Settings::Set("adRewardedVideoAvailable", "false");
    EXPECT_FALSE(agent->IsRewardedVideoAvailable());
    agent->ShowRewardedVideo();
    world.Step();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"failed No ads to show 509"}));
}

TEST(LocalAdMediation, AReplacedAgentRaisesNothingAndEachTestStartsWithAFreshOne) {
    // A weak pointer lets the test watch the agent's lifetime without prolonging it.
    std::weak_ptr<AdMediation> first;
    {
        engine::testing::TestWorld world;
        auto agent = AdMediation::Agent();
        first = agent;
        agent->ShowRewardedVideo();
        AdMediation::SetAgent(nullptr);
        EXPECT_FALSE(AdMediation::Agent());
        // Gives up the test's own reference before the frame runs, so that the posted notices
        // outlive the agent.
        agent.reset();
        world.Step();  // the posted notices find their agent gone
    }
    engine::testing::TestWorld world;
    EXPECT_TRUE(first.expired());
    auto fresh = std::dynamic_pointer_cast<LocalAdMediation>(AdMediation::Agent());
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->Requests().empty());
}

namespace {
// Records interstitial and banner notices in the order they arrive. Failures keep just their code,
// and a banner failure not even that, so the tests do not pin the banner's error. Like Notices, it
// must not move once subscribed.
struct Seen {
    engine::Object subscriber;  // owns the test's handlers
    std::vector<std::string> notices;
    explicit Seen(AdMediation& agent) {
        agent.onInterstitialAdReady.Add(subscriber, [this] { notices.push_back("ready"); });
        agent.onInterstitialAdLoadFailed.Add(subscriber, [this](const AdMediation::Error& e) {
            notices.push_back("load failed " + std::to_string(e.code));
        });
        agent.onInterstitialAdOpened.Add(subscriber, [this] { notices.push_back("opened"); });
        agent.onInterstitialAdShowSucceeded.Add(subscriber, [this] { notices.push_back("succeeded"); });
        agent.onInterstitialAdShowFailed.Add(subscriber, [this](const AdMediation::Error& e) {
            notices.push_back("show failed " + std::to_string(e.code));
        });
        agent.onInterstitialAdClosed.Add(subscriber, [this] { notices.push_back("closed"); });
        agent.onBannerAdLoaded.Add(subscriber, [this] { notices.push_back("banner loaded"); });
        agent.onBannerAdLoadFailed.Add(
            subscriber, [this](const AdMediation::Error&) { notices.push_back("banner failed"); });
    }
};
}  // namespace

TEST(LocalAdMediation, AnInterstitialIsLoadedThenShownOnceAndUsedUp) {
    engine::testing::TestWorld world;
    auto agent = std::make_shared<LocalAdMediation>();
    Seen seen(*agent);
    agent->ShowInterstitial();  // nothing loaded yet
    world.Step();
    EXPECT_EQ(seen.notices, std::vector<std::string>{"show failed 509"});

    seen.notices.clear();
    agent->LoadInterstitial();
    // Loading finishes with a frame, so the ad is not ready straight after the call.
    EXPECT_FALSE(agent->IsInterstitialReady());
    world.Step();
    EXPECT_TRUE(agent->IsInterstitialReady());
    agent->ShowInterstitial();
    world.Step();
    EXPECT_EQ(seen.notices, (std::vector<std::string>{"ready", "opened", "succeeded", "closed"}));
    EXPECT_EQ(agent->interstitialsShown(), 1);
    // One show uses up the load; showing again needs another LoadInterstitial and a frame.
    EXPECT_FALSE(agent->IsInterstitialReady());
}

TEST(LocalAdMediation, SettingsMakeLoadsAndShowsFail) {
    engine::testing::TestWorld world;
    engine::Settings::Set("adInterstitialAvailable", "false");
    engine::Settings::Set("adBannerAvailable", "false");
    auto agent = std::make_shared<LocalAdMediation>();
    Seen seen(*agent);
    agent->LoadInterstitial();
    agent->LoadBanner(AdMediation::BannerSize::Smart, AdMediation::BannerPosition::Top);
    world.Step();
    // Two requests made in the same frame are answered in the order they were made.
    EXPECT_EQ(seen.notices, (std::vector<std::string>{"load failed 509", "banner failed"}));

    seen.notices.clear();
    engine::Settings::Set("adInterstitialAvailable", "true");
    // The load still succeeds here and the show itself fails, which gives 520 instead of the 509
    // reported when nothing is loaded.
    engine::Settings::Set("adInterstitialShowFails", "true");
    agent->LoadInterstitial();
    world.Step();
    agent->ShowInterstitial();
    world.Step();
    EXPECT_EQ(seen.notices, (std::vector<std::string>{"ready", "show failed 520"}));
    EXPECT_EQ(agent->interstitialsShown(), 0);
}

TEST(LocalAdMediation, ALoadedBannerIsOnScreenOnlyWhileDisplayed) {
    engine::testing::TestWorld world;
    auto agent = std::make_shared<LocalAdMediation>();
    Seen seen(*agent);
    agent->DisplayBanner();  // nothing loaded: nothing shows
    EXPECT_FALSE(agent->bannerShown());
    agent->LoadBanner(AdMediation::BannerSize::Smart, AdMediation::BannerPosition::Top);
    world.Step();
    EXPECT_EQ(seen.notices, std::vector<std::string>{"banner loaded"});
    EXPECT_FALSE(agent->bannerShown());
    agent->DisplayBanner();
    EXPECT_TRUE(agent->bannerShown());
    agent->HideBanner();
    EXPECT_FALSE(agent->bannerShown());
    // Hiding keeps the loaded banner, so it can be displayed again without a new load. Destroying
    // it takes it off the screen and drops the load as well.
    agent->DisplayBanner();
    agent->DestroyBanner();
    EXPECT_FALSE(agent->bannerShown());
    EXPECT_FALSE(agent->bannerLoaded());
}

TEST(LocalAdMediation, TheConsentSettingIsStoredWhenTheGameFirstReachesTheAdService) {
    {
        engine::testing::TestWorld world;
        // The result is ignored because reaching the agent is what stores the consent; with no
        // consent setting, no preference is written.
        AdMediation::Agent();
        EXPECT_FALSE(engine::Prefs::HasKey(LocalAdMediation::ConsentPreference));
    }
    engine::testing::TestWorld world;
    engine::Settings::Set(LocalAdMediation::ConsentSetting, "2~2878~dv.");
    // Changing the setting stores nothing by itself. The copy into Prefs is made by the Agent()
    // call that follows.
    EXPECT_FALSE(engine::Prefs::HasKey(LocalAdMediation::ConsentPreference));
    AdMediation::Agent();
    EXPECT_EQ(engine::Prefs::GetString(LocalAdMediation::ConsentPreference), "2~2878~dv.");
}
