/*
 * Checks the ad manager against a local ad service that answers through events, covering start-up,
 * interstitials, rewarded videos and the banner. The Ads harness builds a world with the objects
 * the manager works with, installs the service and collects the answers given to callers. A show
 * call goes from the manager to the service, whose notices arrive on later frames through the main
 * thread queue; the manager then restores the sound, answers the caller and may load the next ad.
 * Settings steer the local service into failures, and its call counts show what was really asked
 * of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "Core/SceneDeterminer.h"
#include "Native/ADSManager.h"
#include "Native/AdConsent.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Prefs.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/testing/TestWorld.h"

using engine::audio::AudioListener;
using engine::services::AdMediation;
using engine::services::AnalyticsLog;
using engine::services::LocalAdMediation;

namespace {
// A local agent whose rewarded video closes at once; the test raises its reward notice when it likes.
class ScriptedAgent : public LocalAdMediation {
public:
    void ShowRewardedVideo() override {
        ++shown;
        // The close notice is posted rather than raised directly, so ShowRewardedVideo returns to
        // the manager before the notice arrives. No reward is raised here, which leaves its timing
        // to the test.
        engine::MainThread::Post([this] { onRewardedVideoAdClosed.Invoke(); });
    }
    int shown = 0;
};

// A local agent whose rewarded video is ready when asked and fails when shown.
class FailingVideo : public LocalAdMediation {
public:
    void ShowRewardedVideo() override {
        engine::MainThread::Post([this] { onRewardedVideoAdShowFailed.Invoke(Error{"", 7}); });
    }
};

using AgentFactory = std::function<std::shared_ptr<AdMediation>()>;
std::shared_ptr<AdMediation> LocalAgent() {
    return std::make_shared<LocalAdMediation>();
}
std::shared_ptr<AdMediation> NoAgent() {
    return nullptr;
}

// Holds one running world with its ad manager. The callbacks below capture this and write to
// answers, so an instance must stay where it was created until the ads have answered.
struct Ads {
    engine::testing::TestWorld world;
    std::shared_ptr<LocalAdMediation> local;
    ADSManager* ads = nullptr;
    std::vector<bool> answers;

    // Starts the manager with the analytics hub, the remote data and the game-mode holder; prepare
    // runs in the fresh world before anything starts (settings, preferences).
    explicit Ads(const std::function<void()>& prepare = {}, const AgentFactory& makeAgent = LocalAgent) {
        // The world is already constructed as a member at this point, and the service is created
        // afterwards, so prepare can set what is read at start-up.
        if (prepare) prepare();
        RegisterWindowTemplates();
        auto agent = makeAgent();
        // Stays null when the factory returns no service, so a test built with NoAgent must not
        // use local. The cast has to come before the agent is moved from on the next line.
        local = std::dynamic_pointer_cast<LocalAdMediation>(agent);
        AdMediation::SetAgent(std::move(agent));
        {
            // Holds back waking until this block ends. The objects are created one after another
            // and get isDontDestroyOnLoad after the component is added, so without the delay they
            // would wake half set up and before the others exist.
            engine::DeferAwake wakeOnceWired;
            auto& scene = world.scene();
            scene.CreateObject("PluginCenter").AddComponent<PluginCenter>().isDontDestroyOnLoad = true;
            scene.CreateObject("RemoteConfigManager")
                .AddComponent<RemoteConfigManager>()
                .isDontDestroyOnLoad = true;
            scene.CreateObject("GameModeManager").AddComponent<GameModeManager>().isDontDestroyOnLoad = true;
            ads = &scene.CreateObject("ADSManager").AddComponent<ADSManager>();
            ads->isDontDestroyOnLoad = true;
        }
        world.Step();  // Start
        world.Step();  // the first interstitial loads
        // A level that is neither silence nor full volume lets a test tell a restored volume from
        // a muted one or from one reset to 1.
        AudioListener::SetVolume(0.8f);
    }
    void Show() {
        ads->ShowRewarded([this](bool rewarded) { answers.push_back(rewarded); });
    }
    bool ShowInterstitial(int percentage) {
        // Gives two results to compare: the return value says whether a show was started, and the
        // callback says how it ended.
        return ads->ShowInterstitial(percentage, [this](bool shown) { answers.push_back(shown); });
    }
    bool Covered() { return DialogSystem::Instance()->LoadingArea->activeSelf(); }
    // A free-drive game is under way.
    void InFreeDrive() {
        SceneDeterminer::SetSceneType(SceneType::Game);
        GameModeManager::Instance()->ChooseMode(GameModeManager::GameMode::FREEDRIVE);
    }
};
}  // namespace

// ---- Start-up

TEST(ADSManager, StartsTheServiceWithConsentItsKeyAndAFirstInterstitialAndStaysRegisteredForLogins) {
    Ads a([] { engine::Prefs::SetString(AdConsent::PreferenceKey, "2~1.2878.35~dv.9"); });
    EXPECT_TRUE(a.local->consent());
    EXPECT_EQ(a.local->appKey(), engine::Settings::GetString(ADSManager::AppKeySetting));
    EXPECT_EQ(a.local->appKey().size(), 8u);
    EXPECT_EQ(a.local->Count("Init REWARDED_VIDEO,INTERSTITIAL,BANNER"), 1);
    EXPECT_EQ(a.local->Count("ValidateIntegration"), 1);
    EXPECT_EQ(a.local->Count("LoadInterstitial"), 1);
    EXPECT_TRUE(a.local->IsInterstitialReady());
    // The setup's second frame has already delivered the ready notice, so the counter is back at 0
    // although one load was made.
    EXPECT_EQ(a.ads->tryToLoadInterstitialAttempt, 0);  // cleared by the ready notice

    engine::Application::RaisePause(true);
    engine::Application::RaisePause(false);
    EXPECT_EQ(a.local->Count("OnApplicationPause true"), 1);
    EXPECT_EQ(a.local->Count("OnApplicationPause false"), 1);

    auto& entries = ResetForLoginClassContainer::Classes();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](auto& e) {
        // The empty check comes first because the list may hold entries without a target. The cast
        // makes both sides pointers to the same interface, as the address of that base can differ
        // from the address of the manager itself.
        return !e.IsEmpty() && e.target == static_cast<IResettableForLogin*>(a.ads);
    }));
}

TEST(ADSManager, WithoutTheExactPartnerIdTheServiceHearsNoConsent) {
    // These hold 2878 only as part of a longer number, in the section after a second tilde, or
    // behind a first part that is not a number, and one holds nothing. A plain search for the
    // digits would accept four of the five.
    for (std::string stored : {"", "1~12878.35", "1~28780", "2~35~dv.2878", "x~2878"}) {
        Ads a([stored] { engine::Prefs::SetString(AdConsent::PreferenceKey, stored); });
        EXPECT_EQ(a.local->Count("SetConsent false"), 1) << stored;
    }
}

// ---- Interstitials

TEST(ADSManager, ADrawFromOneTo99ShowsByPercentage) {
    struct Case {
        int percentage, draw;
        bool shown;
    };
    // An ad is shown when the draw is not above the percentage: at 50, a draw of 50 passes and 51
    // does not. As draws run from 1 to 99, a percentage of 0 or less never passes, and 99 passes
    // just as surely as 100 or 250.
    for (const auto& c : std::vector<Case>{{-5, 1, false},
                                           {0, 1, false},
                                           {1, 1, true},
                                           {1, 2, false},
                                           {50, 50, true},
                                           {50, 51, false},
                                           {99, 99, true},
                                           {100, 99, true},
                                           {250, 99, true}})
        EXPECT_EQ(ADSManager::PassesDraw(c.percentage, c.draw), c.shown) << c.percentage << " " << c.draw;
}

TEST(ADSManager, AnInterstitialPlaysMutedAndItsCloseCallsBackOnceRestoresTheVolumeAndLoadsTheNext) {
    Ads a;
    a.world.RunFor(3.0f);
    // The timer also counted the two frames that the harness ran during setup, hence the extra 2 *
    // kFrame.
    EXPECT_NEAR(a.ads->timerForInterstitial, 3.0f + 2 * engine::testing::TestWorld::kFrame, 0.01f);
    ASSERT_TRUE(a.ShowInterstitial(100));
    // Sound, timer and show time change within the call, before the ad has opened; the caller's
    // answer comes with the close, a frame later.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_FLOAT_EQ(a.ads->timerForInterstitial, 0);
    EXPECT_FLOAT_EQ(a.ads->lastInterstitialShowTime, engine::Time::unscaledTime());
    EXPECT_TRUE(a.answers.empty());
    engine::LogCapture log;
    a.world.Step();  // opens, succeeds, closes
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    EXPECT_EQ(a.local->interstitialsShown(), 1);
    EXPECT_TRUE(log.Contains("[Ads] Shown: interstitial"));
    EXPECT_TRUE(log.Contains("Kiro : InterstitialAdShowSucceededEvent"));
    // One load was made at start-up and the second follows the close.
    EXPECT_EQ(a.local->Count("LoadInterstitial"), 2);
    // Another second shows that the callback is used up after its first call and that the next ad
    // becomes ready.
    a.world.RunFor(1.0f);
    EXPECT_EQ(a.answers.size(), 1u);
    EXPECT_TRUE(a.local->IsInterstitialReady());
}

TEST(ADSManager, ARefusedInterstitialCallsBackFalseAtOnceAndChangesNothing) {
    {
        Ads a;
        EXPECT_FALSE(a.ShowInterstitial(0));
        // This second refusal adds nothing to answers, so the single false below belongs to the
        // first call. Leaving out the callback is allowed.
        EXPECT_FALSE(a.ads->ShowInterstitial(-3));  // no callback
        EXPECT_EQ(a.answers, std::vector<bool>{false});
        EXPECT_FALSE(a.ads->showInterstitialAction);
        EXPECT_EQ(a.local->Count("ShowInterstitial"), 0);
        // The value -1 stands for no interstitial shown yet; a refusal must not overwrite it with
        // a time.
        EXPECT_FLOAT_EQ(a.ads->lastInterstitialShowTime, -1);
    }
    {
        // The draw of 100 percent passes here, so the refusal comes from having no ad ready. The
        // sound is left alone, as there is nothing to mute it for.
        Ads a([] { engine::Settings::Set("adInterstitialAvailable", "false"); });
        EXPECT_FALSE(a.ShowInterstitial(100));
        EXPECT_EQ(a.answers, std::vector<bool>{false});
        EXPECT_EQ(a.local->Count("ShowInterstitial"), 0);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    }
    // The empty braces give an empty function, which the harness skips, so just the missing
    // service differs from the default setup.
    Ads none({}, NoAgent);
    EXPECT_FALSE(none.ShowInterstitial(100));
    EXPECT_EQ(none.answers, std::vector<bool>{false});
}

TEST(ADSManager, AnInterstitialThatFailsToShowCallsBackFalseRestoresTheVolumeAndLoadsNothingMore) {
    Ads a([] { engine::Settings::Set("adInterstitialShowFails", "true"); });
    engine::LogCapture log;
    // The call still returns true, because the ad was ready and the show was started; the failure
    // arrives later through the callback.
    ASSERT_TRUE(a.ShowInterstitial(100));
    a.world.RunFor(1.0f);
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    EXPECT_TRUE(
        log.Contains("Kiro : InterstitialAdShowFailedEvent : The interstitial could not be shown : 520"));
    // The count stays at the load from start-up: the next load follows a close, and a failed show
    // does not lead to one.
    EXPECT_EQ(a.local->Count("LoadInterstitial"), 1);
}

TEST(ADSManager, TenInterstitialLoadFailuresInARowStopLoadingForTheRun) {
    // The capture is made before the harness because the first failures are logged while the
    // harness is still starting up; the other way round they would be missing from the count.
    engine::LogCapture log;
    Ads a([] { engine::Settings::Set("adInterstitialAvailable", "false"); });
    a.world.RunFor(1.0f);
    EXPECT_EQ(a.local->Count("LoadInterstitial"), ADSManager::MaximumInterstitialLoadAttempts);
    EXPECT_EQ(log.Count("Kiro : InterstitialAdLoadFailedEvent : No ads to show : 509"),
              ADSManager::MaximumInterstitialLoadAttempts);
    // A further second without another load shows that the attempts have stopped and are not
    // merely spaced out.
    a.world.RunFor(1.0f);
    EXPECT_EQ(a.local->Count("LoadInterstitial"), ADSManager::MaximumInterstitialLoadAttempts);
}

TEST(ADSManager, TheInterstitialTimerRunsOnRealTimeWhileTheGameIsStopped) {
    Ads a;
    // With the time scale at 0 scaled time stands still, so a timer fed from it would stay at
    // before.
    engine::Time::SetTimeScale(0);
    const float before = a.ads->timerForInterstitial;
    a.world.RunFor(2.0f);
    EXPECT_NEAR(a.ads->timerForInterstitial - before, 2.0f, 0.02f);
}

// ---- Rewarded videos

TEST(ADSManager, AnEarnedVideoPlaysMutedThenCoversTheGameForASecondAndCallsBackOnce) {
    Ads a;
    a.Show();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    a.world.Step();  // the video opens, rewards and closes
    // The cover lasts one second from the close, so 0.9 s lies within it. Until it ends the caller
    // has no answer and the sound stays off, which keeps the game from resuming underneath.
    a.world.RunFor(0.9f);
    EXPECT_TRUE(a.Covered());
    EXPECT_TRUE(a.answers.empty());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    // The total of 1.1 s is past the cover: the answer, the uncovering and the volume are all in
    // place by now.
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
        // Set after start-up, so the service has to read it when the video is shown.
        engine::Settings::Set("adRewardedVideoEarned", "false");
        a.Show();
        // The video closes normally but without a reward, so the answer is false after the same
        // one-second cover, and 1.2 s is long enough to see it.
        a.world.RunFor(1.2f);
        EXPECT_EQ(a.answers, std::vector<bool>{false});
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    }
    // Here the service reports a failed show instead of a close. The caller still has to get its
    // answer and the sound has to come back, or the game would stay muted and waiting.
    Ads b({}, [] { return std::make_shared<FailingVideo>(); });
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
    // No frame has run since the call, so the answer was given within it, with no cover and no
    // muting.
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    EXPECT_EQ(a.local->Count("ShowRewardedVideo"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
}

TEST(ADSManager, WithoutAnAdServiceTheBeaconGoesOutAndTheCallerHearsFalse) {
    Ads a({}, NoAgent);
    a.Show();
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    // The missing service is reported once as a debug event, besides the false that the caller
    // gets.
    EXPECT_EQ(
        AnalyticsLog::Events("engine", AnalyticsEvents::DebugError(AnalyticsEvents::NoAdService)).size(), 1u);
    EXPECT_FALSE(a.ads->IsRewardedLoaded());
}

TEST(ADSManager, ARewardNoticeDuringTheCoverStillCounts) {
    std::shared_ptr<ScriptedAgent> agent;
    // The factory keeps a second pointer to the agent so that the test can raise its events. It
    // writes to agent by reference, which is why agent is declared before the harness.
    Ads a({}, [&agent] { return agent = std::make_shared<ScriptedAgent>(); });
    a.Show();
    a.world.RunFor(0.5f);
    ASSERT_EQ(agent->shown, 1);
    EXPECT_TRUE(a.Covered());
    // The video closed half a second ago without a reward, so the manager must not settle the
    // answer at the close: it has to wait for the end of the cover and count a reward that arrives
    // before then.
    agent->onRewardedVideoAdRewarded.Invoke();
    // With the 0.5 s above this makes 1.1 s, just past the end of the cover.
    a.world.RunFor(0.6f);
    EXPECT_EQ(a.answers, std::vector<bool>{true});
}

TEST(ADSManager, ACoverAlreadyUpIsLeftAsItWasAndReported) {
    Ads a;
    // Another part of the game already holds the loading cover. The video must neither take it
    // over nor remove it at the end, or the game would be uncovered while that work still runs.
    DialogSystem::ShowLoading("saving");
    a.Show();
    a.world.RunFor(1.2f);
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_TRUE(a.Covered());
    using namespace AnalyticsEvents;
    // Showing and hiding the cover are reported as two separate events, one each, while the caller
    // still gets its reward.
    EXPECT_EQ(AnalyticsLog::Events("engine", DebugError(RewardedCoverNotShown)).size(), 1u);
    EXPECT_EQ(AnalyticsLog::Events("engine", DebugError(RewardedCoverNotHidden)).size(), 1u);
}

// ---- The banner

TEST(ADSManager, TheBannerLoadsAndShowsInFreeDriveOnly) {
    Ads a;
    a.ads->ShowBanner();  // not a game scene
    a.world.Step();
    EXPECT_EQ(a.local->Count("LoadBanner top"), 0);

    SceneDeterminer::SetSceneType(SceneType::Game);
    // Being in a game scene is not enough: in parking mode the call still loads nothing.
    GameModeManager::Instance()->ChooseMode(GameModeManager::GameMode::PARKING);
    a.ads->ShowBanner();
    a.world.Step();
    EXPECT_EQ(a.local->Count("LoadBanner top"), 0);

    a.InFreeDrive();
    engine::LogCapture log;
    a.ads->ShowBanner();
    // The flag is set within the call, before the load has answered, which is what lets the second
    // call be ignored. The count of 1 below confirms that a single load went out.
    EXPECT_TRUE(a.ads->bannerLoading);
    a.ads->ShowBanner();  // while loading: nothing
    a.world.Step();
    EXPECT_EQ(a.local->Count("LoadBanner top"), 1);
    EXPECT_TRUE(a.ads->bannerLoaded);
    EXPECT_EQ(a.ads->tryToLoadBannerAttempt, 0);
    EXPECT_TRUE(a.local->bannerShown());
    EXPECT_TRUE(log.Contains("[Ads] Shown: banner"));

    a.ads->HideBanner();
    EXPECT_FALSE(a.local->bannerShown());
    // Hiding keeps the banner loaded, so this call can show it again at once, without a frame in
    // between for a new load.
    a.ads->ShowBanner();
    EXPECT_TRUE(a.local->bannerShown());
}

TEST(ADSManager, WithTheRemoteSwitchOffNoCallDisplaysTheBanner) {
    Ads a;
    a.InFreeDrive();
    a.ads->ShowBanner();
    a.world.Step();
    ASSERT_TRUE(a.local->bannerShown());
    // The switch is changed while the banner is on screen. The next ShowBanner then hides it, so
    // callers need not check the switch themselves.
    RemoteData::Instance().SetShowBannerInFreeMode(false);
    a.ads->ShowBanner();
    EXPECT_FALSE(a.local->bannerShown());
    a.ads->UnloadBanner();
    a.ads->LoadBanner();  // a load in free drive is still allowed; its loaded notice only hides
    a.world.Step();
    EXPECT_TRUE(a.ads->bannerLoaded);
    EXPECT_FALSE(a.local->bannerShown());
    // The one display dates from before the switch was turned off; neither the later show nor the
    // reload added another.
    EXPECT_EQ(a.local->Count("DisplayBanner"), 1);
}

TEST(ADSManager, TwoBannerLoadFailuresStopTheRetriesAndALaterShowTriesOnceMore) {
    Ads a([] { engine::Settings::Set("adBannerAvailable", "false"); });
    a.InFreeDrive();
    engine::LogCapture log;
    a.ads->ShowBanner();
    a.world.RunFor(0.5f);
    // Two loads are the first try and a single retry; the manager then gives up and leaves both
    // flags false, so a later call is not mistaken for one during a load.
    EXPECT_EQ(a.local->Count("LoadBanner top"), 2);
    EXPECT_EQ(log.Count("Kiro banner error"), 2);
    EXPECT_TRUE(log.Contains("Kiro : BannerAdLoadFailedEvent : [No ads to show : 509]"));
    EXPECT_FALSE(a.ads->bannerLoading);
    EXPECT_FALSE(a.ads->bannerLoaded);
    a.ads->ShowBanner();
    a.world.RunFor(0.5f);
    // The count goes from 2 to 3 and not to 4: after the limit was reached, a new show gets one
    // try without a retry of its own.
    EXPECT_EQ(a.local->Count("LoadBanner top"), 3);
}

TEST(ADSManager, LeavingAFreeDriveGameHidesTheBannerATenthOfASecondAfterTheNextSceneLoaded) {
    Ads a;
    // The scene builders set the scene type as they load, which is how the manager comes to see a
    // game followed by a menu.
    engine::SceneManager::Register("FreeDrive", 0,
                                   [](engine::Scene&) { SceneDeterminer::SetSceneType(SceneType::Game); });
    engine::SceneManager::Register(
        "Menu", 1, [](engine::Scene&) { SceneDeterminer::SetSceneType(SceneType::MainMenu); });
    GameModeManager::Instance()->ChooseMode(GameModeManager::GameMode::FREEDRIVE);
    a.world.LoadScene("FreeDrive");
    a.ads->ShowBanner();
    a.world.RunFor(0.5f);
    ASSERT_TRUE(a.local->bannerShown());

    engine::SceneManager::LoadScene("Menu");
    a.world.Step();  // the menu loads at the end of this frame
    // The hide is due 0.1 s after the menu has loaded. At 0.07 s the banner is still up, and 0.05
    // s more makes 0.12 s, by which time it has to be gone.
    a.world.RunFor(0.07f);
    EXPECT_TRUE(a.local->bannerShown());
    a.world.RunFor(0.05f);
    EXPECT_FALSE(a.local->bannerShown());
    a.ads->ShowBanner();  // in the menu it only hides
    a.world.Step();
    EXPECT_FALSE(a.local->bannerShown());
    // The one load belongs to the free-drive game; the call in the menu did not start another.
    EXPECT_EQ(a.local->Count("LoadBanner top"), 1);
}
