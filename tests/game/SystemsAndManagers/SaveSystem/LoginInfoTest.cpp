/*
 * Checks the login record, from its JSON form and the masking of ids to its effect on the save
 * system, and the container that calls registered classes on a reset. The login methods and
 * ResetLogin work on one shared flag, logined, which each login raises and the reset lowers. The
 * container test registers several objects, destroys one and looks at the order of the remaining
 * calls.
 */
#include <gtest/gtest.h>

#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "game/SystemsAndManagers/SaveSystem/SaveWorld.h"

namespace {

using Method = LoginInfo::LoginMethod;

TEST(LoginRecord, ItsJsonHasTheMethodNumberAndTheId) {
    LoginInfo info;
    EXPECT_EQ(info.ToJson().dump(), R"({"loginMethod":0,"authID":""})");
    info.loginMethod = Method::GameCenter;
    info.authID = "G:123";
    EXPECT_EQ(info.ToJson().dump(), R"({"loginMethod":2,"authID":"G:123"})");

    // The method is written as a number but may also be read by name. A null id becomes an empty
    // text, and unknown keys are ignored.
    auto read =
        LoginInfo::FromJson(engine::Json::parse(R"({"authID":null,"loginMethod":"Guest","other":1})"));
    EXPECT_EQ(read.loginMethod, Method::Guest);
    EXPECT_EQ(read.authID, "");
    EXPECT_EQ(LoginInfo::FromJson(engine::Json::parse("{}")).loginMethod, Method::None);
    // In turn: a list instead of an object, a number with no method, an unknown name and an id
    // that is not text.
    for (const char* broken : {"[]", R"({"loginMethod":7})", R"({"loginMethod":"Steam"})", R"({"authID":5})"})
        EXPECT_THROW(LoginInfo::FromJson(engine::Json::parse(broken)), std::runtime_error) << broken;
}

TEST(LoginRecord, EachLoginMarksTheSaveSystemAndAResetClearsIt) {
    save_testing::SaveWorld w;
    w.save->LoadLoginInfo();
    auto& login = *w.save->loginInfo;
    EXPECT_FALSE(w.save->logined);

    int completed = 0;
    login.AsyncPlayGamesLogin("g-1234567890", [&] { ++completed; });
    // The count is checked right after the call, so the callback has to run before the login
    // method returns.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(w.save->logined);
    EXPECT_EQ(login.loginMethod, Method::PlayGames);
    EXPECT_EQ(login.authID, "g-1234567890");

    login.AsyncGameCenterLogin("G:42", [&] { ++completed; });
    EXPECT_EQ(login.loginMethod, Method::GameCenter);
    login.ResetLogin();
    EXPECT_FALSE(w.save->logined);
    EXPECT_EQ(login.loginMethod, Method::None);
    EXPECT_EQ(login.authID, "");

    login.AsyncGuestLogin([&] { ++completed; });
    EXPECT_EQ(completed, 3);
    EXPECT_TRUE(w.save->logined);
    EXPECT_EQ(login.loginMethod, Method::Guest);
    EXPECT_EQ(login.authID, "");
}

TEST(LoginRecord, ASignInIdShowsOnlyItsLastFourCharacters) {
    // Of twelve characters, eight are starred and four shown. An id of four characters or fewer
    // shows nothing, so "abcd" becomes "****".
    EXPECT_EQ(LoginInfo::MaskID("g-0123456789"), "********6789");
    EXPECT_EQ(LoginInfo::MaskID("abcde"), "*bcde");
    EXPECT_EQ(LoginInfo::MaskID("abcd"), "****");
    EXPECT_EQ(LoginInfo::MaskID(""), "");
}

// Holds only a pointer to the order list, which must outlive the reset that writes to it.
struct Manager : IResettableForLogin {
    std::string name;
    std::vector<std::string>* order;
    Manager(std::string n, std::vector<std::string>* o) : name(std::move(n)), order(o) {}
    void RegisterForLogin() override { ResetForLoginClassContainer::Add(this); }
    void OnResetForLogin() override { order->push_back(name); }
};

struct ResetComponent : engine::Component, IResettableForLogin {
    std::vector<std::string>* order = nullptr;
    // Passes itself a second time as the component. An entry of this kind is dropped once its
    // object has been destroyed.
    void RegisterForLogin() override { ResetForLoginClassContainer::Add(this, this); }
    void OnResetForLogin() override { order->push_back("component"); }
};

TEST(LoginReset, TheNewestRegistrationComesFirst) {
    engine::testing::TestWorld world;
    std::vector<std::string> order;
    Manager first("first", &order), second("second", &order), third("third", &order);
    first.RegisterForLogin();
    second.RegisterForLogin();
    auto& gone = world.scene().CreateObject("Gone").AddComponent<ResetComponent>();
    gone.order = &order;
    gone.RegisterForLogin();
    third.RegisterForLogin();
    // The object is destroyed at once, so the reference gone must not be used after this line.
    engine::DestroyImmediate(&gone.gameObject());

    // Four entries were registered, and the one between "second" and "third" is now dead. The
    // reset must skip it without calling it and still reach the older ones.
    ResetForLoginClassContainer::OnReset();
    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first"}));
    // The destroyed object's entry was dropped on the way.
    EXPECT_EQ(ResetForLoginClassContainer::Classes().size(), 3u);
}

}  // namespace
