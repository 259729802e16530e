/*
 * Checks the local sign-in agent, which takes the player from the settings and answers
 * Authenticate through a callback in a later frame, not inside the call. The tests make a world,
 * name a player in the settings, call Authenticate, let frames pass, and then compare the
 * collected answers with localUser().
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/services/LocalSignInService.h"
#include "engine/services/Services.h"
#include "engine/services/SignInService.h"
#include "engine/testing/TestWorld.h"

using engine::services::LocalSignInService;
using engine::services::SignInService;

namespace {
// Keeps every answer in a list, so that a missing or repeated one shows up. The callback holds
// this, so the object must outlive the pending answer.
struct Answers {
    std::vector<bool> seen;
    std::function<void(bool)> Callback() {
        return [this](bool success) { seen.push_back(success); };
    }
};

// Gives null when the registered agent is of another type.
std::shared_ptr<LocalSignInService> LocalAgent() {
    return std::dynamic_pointer_cast<LocalSignInService>(SignInService::Agent());
}
}  // namespace

TEST(LocalSignInService, SignsInThePlayerTheSettingsNameAtTheNextFrame) {
    engine::testing::TestWorld world;
    auto agent = LocalAgent();
    ASSERT_TRUE(agent);
    ASSERT_TRUE(agent->localUser().has_value());
    EXPECT_FALSE(agent->localUser()->authenticated);
    // Set after the agent was obtained, so the agent must read the player no earlier than
    // Authenticate.
    engine::Settings::Set(LocalSignInService::IdSetting, "g-player-0123456789");
    engine::Settings::Set(LocalSignInService::NameSetting, "Ana Driver");
    engine::LogCapture log;
    Answers answers;
    agent->Authenticate(answers.Callback());
    EXPECT_TRUE(answers.seen.empty());
    world.Step();
    EXPECT_EQ(answers.seen, std::vector<bool>{true});
    const auto user = agent->localUser();
    EXPECT_TRUE(user->authenticated);
    EXPECT_EQ(user->id, "g-player-0123456789");
    EXPECT_EQ(user->userName, "Ana Driver");
    EXPECT_TRUE(agent->IsAuthenticated());
    EXPECT_EQ(agent->Requests(), (std::vector<std::string>{"Authenticate", "IsAuthenticated"}));
    EXPECT_TRUE(log.Contains("[SignIn] Authenticate"));
    // The log may name the request but must not give away the player's id.
    EXPECT_FALSE(log.Contains("0123456789"));
    // Another second of frames shows that the answer is given once.
    world.RunFor(1);
    EXPECT_EQ(answers.seen.size(), 1u);
}

TEST(LocalSignInService, WithoutAPlayerIdTheSignInFailsAndNobodyIsSignedIn) {
    engine::testing::TestWorld world;
    engine::Settings::Set(LocalSignInService::IdSetting, "g-player-0123456789");
    auto agent = LocalAgent();
    Answers answers;
    // Signs a player in first, so that the failed attempt below is seen to clear an existing user
    // and not just to leave an empty one.
    agent->Authenticate(answers.Callback());
    world.Step();
    ASSERT_TRUE(agent->localUser()->authenticated);

    engine::Settings::Unset(LocalSignInService::IdSetting);
    agent->Authenticate(answers.Callback());
    world.Step();
    EXPECT_EQ(answers.seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(agent->localUser()->authenticated);
    EXPECT_TRUE(agent->localUser()->id.empty());
}

TEST(LocalSignInService, ASetDelayHoldsTheAnswerForThatMuchRealTime) {
    engine::testing::TestWorld world;
    engine::Settings::Set(LocalSignInService::IdSetting, "g-player-0123456789");
    engine::Settings::Set(LocalSignInService::DelaySetting, "2");
    engine::Time::SetTimeScale(0);  // real time, not game time
    auto agent = LocalAgent();
    Answers answers;
    agent->Authenticate(answers.Callback());
    // 1.9 s is just short of the two second delay; the later 0.2 s brings the total to 2.1 s and
    // the answer with it.
    world.RunFor(1.9f);
    EXPECT_TRUE(answers.seen.empty());
    EXPECT_FALSE(agent->localUser()->authenticated);
    world.RunFor(0.2f);
    EXPECT_EQ(answers.seen, std::vector<bool>{true});
}

TEST(LocalSignInService, AnAgentReplacedBeforeItAnswersNeverAnswers) {
    engine::testing::TestWorld world;
    engine::Settings::Set(LocalSignInService::IdSetting, "g-player-0123456789");
    Answers answers;
    // The test keeps no pointer to this agent, so nothing here prolongs its life once the agents
    // are replaced.
    SignInService::Agent()->Authenticate(answers.Callback());
    engine::services::Services::Current().UseLocalAgents();
    world.Step();
    EXPECT_TRUE(answers.seen.empty());
    EXPECT_FALSE(SignInService::Agent()->localUser()->authenticated);
}
