/*
 * Checks the GameServices id check and its login, mostly against a scripted sign-in service. In
 * the fixture tests, Login gets a callback from Result, the scripted platform keeps the question
 * it is asked, and the test releases it with Answer, so the state between question and answer can
 * be examined. The agent is set through a static call and is therefore shared, so the fixture
 * installs a fresh platform before each test. The last test leaves the scripted platform out and
 * signs in a player described by settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Native/GameServices.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/services/LocalSignInService.h"
#include "engine/services/SignInService.h"
#include "engine/testing/TestWorld.h"

using engine::services::SignInService;

namespace {

constexpr const char* kId = "g-player-0123456789";

// A platform whose local user and answers a test sets.
class ScriptedPlatform : public SignInService {
public:
    // An empty optional means the platform has no local user at all, while the default LocalUser
    // exists but is not signed in.
    std::optional<LocalUser> user = LocalUser{};
    bool answer = true;
    bool throwOnAuthenticate = false;
    int authenticateCalls = 0;
    // Keeps the question open until the test answers it. A second Authenticate call replaces a
    // question that is still waiting.
    std::function<void(bool)> pending;

    void Activate(bool) override {}
    std::optional<LocalUser> localUser() override { return user; }
    bool IsAuthenticated() override { return user && user->authenticated; }
    void Authenticate(std::function<void(bool)> onAnswer) override {
        // Counted before the throw, so an attempt that fails is counted too.
        ++authenticateCalls;
        if (throwOnAuthenticate) throw std::runtime_error("the platform is busy");
        pending = std::move(onAnswer);
    }
    // The platform answers: with success the local user becomes the given one.
    void Answer(const LocalUser& signedIn) {
        // The user changes before the callback runs, because the login reads the id and name from
        // the local user once it hears of success. On a refusal the argument is ignored and the
        // old user stays.
        if (answer) user = signedIn;
        // Moved out first, so a callback that authenticates again stores its new question without
        // replacing the function that is running.
        auto callback = std::move(pending);
        callback(answer);
    }
};

// Records what a login reported. The count shows both a missing answer and a repeated one. The
// callback captures this object by pointer, so a Result has to stay in place until its login is
// answered.
struct Result {
    int calls = 0;
    bool success = false;
    std::optional<std::string> id;
    std::optional<std::string> name;
    GameServices::LoginCallback Callback() {
        return [this](bool ok, std::optional<std::string> i, std::optional<std::string> n) {
            ++calls;
            success = ok;
            id = std::move(i);
            name = std::move(n);
        };
    }
};

struct SignIn : ::testing::Test {
    engine::testing::TestWorld world;
    std::shared_ptr<ScriptedPlatform> platform = std::make_shared<ScriptedPlatform>();
    Result result;
    // Runs after the members are built, so the platform is installed when the test world already
    // exists.
    void SetUp() override { SignInService::SetAgent(platform); }
};

}  // namespace

struct IdCase {
    std::string id;
    bool valid;
    std::vector<std::string> errors;
};
class CheckGameServicesID : public ::testing::TestWithParam<IdCase> {};

TEST_P(CheckGameServicesID, TakesTwelveCharactersOrMoreWithoutThePlaceholder) {
    engine::testing::TestWorld world;
    engine::LogCapture log;
    EXPECT_EQ(GameServices::CheckGameServicesID(GetParam().id), GetParam().valid);
    // Checks each numbered error line for presence and absence alike, so an unexpected message
    // fails the case as well. The empty id, for example, must log 0 and 1 but not 2.
    for (const std::string number : {"0", "1", "2"}) {
        const std::string line = "GameServicesLoginHelper.CheckGameServicesID" + number;
        const bool expected =
            std::find(GetParam().errors.begin(), GetParam().errors.end(), number) != GetParam().errors.end();
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, line), expected) << line;
    }
}

// Eleven characters fail and twelve pass. The empty id breaks two rules and logs both errors. The
// placeholder is 31 characters long, so only its own rule can reject it.
INSTANTIATE_TEST_SUITE_P(, CheckGameServicesID,
                         ::testing::Values(IdCase{"", false, {"0", "1"}}, IdCase{"12345678901", false, {"1"}},
                                           IdCase{"123456789012", true, {}},
                                           IdCase{"UnavailablePlayerIdentification", false, {"2"}}));

TEST_F(SignIn, APlayerSignedInByThePlatformIsHandedBackWithIdAndName) {
    GameServices::Login(result.Callback());
    EXPECT_EQ(result.calls, 0);
    ASSERT_EQ(platform->authenticateCalls, 1);
    platform->Answer({true, kId, "Ana Driver"});
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.id, kId);
    EXPECT_EQ(result.name, "Ana Driver");
}

TEST_F(SignIn, AnAlreadySignedInPlayerIsTakenAtOnceUnlessTheNameIsThePlaceholder1000) {
    platform->user = SignInService::LocalUser{true, kId, "Ana Driver"};
    GameServices::Login(result.Callback());
    EXPECT_EQ(platform->authenticateCalls, 0);
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.success);

    // The player counts as authenticated here, so only the name "1000" can force a new question.
    platform->user = SignInService::LocalUser{true, kId, "1000"};
    Result again;
    GameServices::Login(again.Callback());
    // Still one in total, since the first login asked nothing.
    EXPECT_EQ(platform->authenticateCalls, 1);
    EXPECT_EQ(again.calls, 0);
    platform->Answer({true, kId, "Ana Driver"});
    EXPECT_TRUE(again.success);
}

TEST_F(SignIn, AFailedAuthenticationGivesNothingAndLogsTheIdMasked) {
    platform->answer = false;
    platform->user = SignInService::LocalUser{false, kId, "Ana Driver"};
    engine::LogCapture log;
    GameServices::Login(result.Callback());
    // With a refusal the empty user is not taken over, so the log line is built from the id set
    // above.
    platform->Answer({});
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.id.has_value());
    EXPECT_FALSE(result.name.has_value());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[GameServices] success : False : " + LoginInfo::MaskID(kId)));
    EXPECT_FALSE(log.Contains(kId));
}

TEST_F(SignIn, AnIdTooShortOrMissingAfterASuccessfulAuthenticationIsAFailure) {
    GameServices::Login(result.Callback());
    // The id has eight characters, short of the required twelve, so the platform's yes is turned
    // into a failure.
    platform->Answer({true, "short-id", "Ana Driver"});
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.success);

    // The platform says yes but has no local user to tell who signed in.
    platform->user = SignInService::LocalUser{};
    Result missing;
    GameServices::Login(missing.Callback());
    ASSERT_TRUE(platform->pending);
    // The user vanishes between question and answer. Answer() cannot be used for this, because on
    // success it would set a user again.
    platform->user.reset();
    auto callback = std::move(platform->pending);
    callback(true);
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.success);
}

TEST_F(SignIn, AFailureWhileAskingAnswersFirstAndThenThrows) {
    platform->throwOnAuthenticate = true;
    // Caught by hand because the text matters: Login puts its own name in front of the platform's
    // message.
    try {
        GameServices::Login(result.Callback());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "GameServices.Login : the platform is busy");
    }
    // The callback has already run when the exception leaves Login, so a caller sees exactly one
    // failed answer and the error.
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.success);

    // With no agent, Login still answers once before throwing. Logout takes no callback here and
    // can only throw.
    SignInService::SetAgent(nullptr);
    Result none;
    EXPECT_THROW(GameServices::Login(none.Callback()), std::runtime_error);
    EXPECT_EQ(none.calls, 1);
    EXPECT_THROW(GameServices::Logout(), std::runtime_error);
}

TEST(GameServicesOnThisBuild, TheSettingsPlayerSignsInOnTheNextFrame) {
    engine::testing::TestWorld world;
    engine::Settings::Set(engine::services::LocalSignInService::IdSetting, kId);
    engine::Settings::Set(engine::services::LocalSignInService::NameSetting, "Ana Driver");
    Result result;
    GameServices::Login(result.Callback());
    world.Step();
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.id, kId);
    // Signed in now: the next login is answered at once.
    Result again;
    GameServices::Login(again.Callback());
    // No frame is run between this login and the check.
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(again.name, "Ana Driver");
}
