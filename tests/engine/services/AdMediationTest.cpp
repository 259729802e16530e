#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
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
    EXPECT_TRUE(notices.seen.empty());
    world.Step();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"opened", "rewarded", "closed"}));
    auto* local = dynamic_cast<LocalAdMediation*>(agent.get());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->Requests(), (std::vector<std::string>{"IsRewardedVideoAvailable", "ShowRewardedVideo"}));
}

TEST(LocalAdMediation, SettingsDecideWhetherAVideoIsReadyAndEarned) {
    engine::testing::TestWorld world;
    engine::Settings::Set("adRewardedVideoEarned", "false");
    auto agent = AdMediation::Agent();
    Notices notices(*agent);
    agent->ShowRewardedVideo();
    world.Step();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"opened", "closed"}));

    notices.seen.clear();
    engine::Settings::Set("adRewardedVideoAvailable", "false");
    EXPECT_FALSE(agent->IsRewardedVideoAvailable());
    agent->ShowRewardedVideo();
    world.Step();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"failed No ads to show 509"}));
}

TEST(LocalAdMediation, AReplacedAgentRaisesNothingAndEachTestStartsWithAFreshOne) {
    std::weak_ptr<AdMediation> first;
    {
        engine::testing::TestWorld world;
        auto agent = AdMediation::Agent();
        first = agent;
        agent->ShowRewardedVideo();
        AdMediation::SetAgent(nullptr);
        EXPECT_FALSE(AdMediation::Agent());
        agent.reset();
        world.Step();  // the posted notices find their agent gone
    }
    engine::testing::TestWorld world;
    EXPECT_TRUE(first.expired());
    auto fresh = std::dynamic_pointer_cast<LocalAdMediation>(AdMediation::Agent());
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->Requests().empty());
}
