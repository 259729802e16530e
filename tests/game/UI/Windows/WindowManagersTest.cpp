/*
 * Tests how the managers for screens, popups and heads-up interfaces open and close windows, pass
 * on the back button and report to analytics. WindowScene builds a small scene whose windows write
 * the hooks they receive into one shared log, and empties that log when it is constructed. A test
 * opens windows, lets time run with RunFor, and then compares the log, the open flags and the
 * visible contents. The flag and the contents are checked separately because a window can be
 * closed while still visible, or open while hidden.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/PluginCenter.h"
#include "Scenes/GameScenes.h"
#include "UI/Windows/InGameInterfaceBase.h"
#include "UI/Windows/InGameInterfaceManager.h"
#include "UI/Windows/PopupBase.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/ScreenBase.h"
#include "UI/Windows/ScreenFadeAnimation.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::services::AnalyticsLog;
namespace ui = engine::ui;

namespace {
// One list for the whole test program, kept across tests, which is why WindowScene clears it
// first. Some tests clear it again halfway to compare just the hooks that follow.
std::vector<std::string>& Hooks() {
    static std::vector<std::string> hooks;
    return hooks;
}
// Tests compare this with a count taken earlier and not with a fixed number, since opening the
// first screen may already have added events.
size_t ShowWindowEvents() {
    return AnalyticsLog::Events("engine", "ShowWindow").size();
}
}  // namespace

// A window that writes every hook it receives into Hooks() as "<id>.<hook>".
template <typename Base>
class Recording : public Base {
public:
    // When false, the press goes on to the base class, which raises an error for windows without a
    // handler of their own.
    bool handlesBack = true;
    // The event count seen from inside OnShow. Had the event been sent after the hook, this would
    // be one lower than the count read once Open returns.
    size_t showWindowEventsAtShow = 0;
    WindowData shownWith, shownAfterWith;

    void OnShow(const WindowData& data) override {
        Log("OnShow");
        showWindowEventsAtShow = ShowWindowEvents();
        shownWith = data;
    }
    void OnShowAfterAnimation(const WindowData& data) override {
        Log("OnShowAfterAnimation");
        shownAfterWith = data;
    }
    void OnClosedBeforeAnimation() override { Log("OnClosedBeforeAnimation"); }
    void OnClosedAfterAnimation() override { Log("OnClosedAfterAnimation"); }
    void OnClickBackButton() override {
        if (!handlesBack) return Base::OnClickBackButton();
        Log("Back");
    }

protected:
    // The base class depends on the template parameter, so id has to be reached through this; the
    // bare name would not be found.
    void Log(const std::string& hook) { Hooks().push_back(this->id + "." + hook); }
};

// Each window passes its own type to its base, which gives it an Instance() of its own. Instance
// matches the exact type, so two windows of the same behaviour, such as the fade screens, need two
// classes.
class TestHomeScreen : public Recording<ScreenBase<TestHomeScreen>> {};
class TestFadeScreenA : public Recording<ScreenFadeAnimation<TestFadeScreenA>> {};
class TestFadeScreenB : public Recording<ScreenFadeAnimation<TestFadeScreenB>> {};
class TestStrayScreen : public Recording<ScreenBase<TestStrayScreen>> {};
class TestPopupA : public Recording<PopupBase<TestPopupA>> {};
class TestPopupB : public Recording<PopupBase<TestPopupB>> {};
class TestQuietPopup : public Recording<PopupBase<TestQuietPopup>> {};
// A popup whose animations take 0.3 s of real time.
class TestSlowPopup : public Recording<PopupBase<TestSlowPopup>> {
public:
    // Ignores both flags, so opening and closing take the same time. The manager's remaining work
    // waits in done, which runs after the 0.3 s and not before this call returns.
    void OnAnimation(bool, bool, std::function<void()> done) override {
        engine::tween::DelayedCall(0.3f, std::move(done), true);
    }
};
class TestHud : public InGameInterfaceBase<TestHud> {};
class TestMap : public InGameInterfaceBase<TestMap> {};

namespace {
// What an editor would author for a menu scene (or, without a back button, a map scene).
struct WindowScene {
    // Tests set these by name, and named initializers must follow the order of declaration, so
    // moving a member breaks the calls that name several.
    struct Options {
        bool backButton = true;
        bool analyticsHub = true;
        SceneType sceneType = SceneType::MainMenu;
        bool initialized = true;
    };

    engine::testing::TestWorld world;
    GameObject* canvas = nullptr;
    ui::Button* backButton = nullptr;
    ui::CanvasGroup* background = nullptr;
    TestHomeScreen* home = nullptr;
    TestFadeScreenA* fadeA = nullptr;
    TestFadeScreenB* fadeB = nullptr;
    TestStrayScreen* stray = nullptr;
    TestPopupA* popupA = nullptr;
    TestPopupB* popupB = nullptr;
    TestQuietPopup* quiet = nullptr;
    TestSlowPopup* slow = nullptr;
    TestHud* hud = nullptr;
    TestMap* map = nullptr;
    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
    InGameInterfaceManager* interfaces = nullptr;

    // A default argument of Options{} on the other constructor would need the nested struct's
    // initial values before WindowScene is complete, which the language does not allow. Delegating
    // from here avoids that.
    WindowScene() : WindowScene(Options{}) {}
    explicit WindowScene(Options o) {
        // Comes before any window exists, so the hooks of the first screen's opening are part of
        // the new log.
        Hooks().clear();
        // The scene list is needed just in this case: without start-up the screen manager leaves
        // for the start-up scene, which must be known by then.
        if (!o.initialized) RegisterGameScenes();
        Initializer::Initialized = o.initialized;
        SceneDeterminer::SetSceneType(o.sceneType);
        {
            // Holds back the components' Awake while the scene is incomplete. The inner braces end
            // it before Step, when the lists and references below have been filled in.
            engine::DeferAwake defer;
            auto& scene = world.scene();
            if (o.analyticsHub) scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
            // The heads-up interfaces draw under the menu canvas.
            GameObject& hudCanvas = scene.CreateObject("HudCanvas");
            hudCanvas.AddComponent<ui::Canvas>();
            hud = &Window<TestHud>(hudCanvas, "Hud");
            map = &Window<TestMap>(hudCanvas, "Map");
            canvas = &scene.CreateObject("Canvas");
            canvas->AddComponent<ui::Canvas>();
            GameObject& bg = canvas->CreateChild("Background");
            ui::RectTransform::Of(bg).StretchToParent();
            background = &bg.AddComponent<ui::CanvasGroup>();
            bg.AddComponent<ui::Image>();

            GameObject& screenRoot = canvas->CreateChild("Screens");
            ui::RectTransform::Of(screenRoot).StretchToParent();
            home = &Window<TestHomeScreen>(screenRoot, "Home");
            fadeA = &Window<TestFadeScreenA>(screenRoot, "FadeA");
            fadeB = &Window<TestFadeScreenB>(screenRoot, "FadeB");
            stray = &Window<TestStrayScreen>(screenRoot, "Stray");
            // The fade screens fade their content through this group, so it has to be supplied
            // along with the content.
            fadeA->contentCanvasGroup = &fadeA->content->AddComponent<ui::CanvasGroup>();
            fadeB->contentCanvasGroup = &fadeB->content->AddComponent<ui::CanvasGroup>();
            // With this screen active the background fades away, which the background test relies
            // on.
            fadeB->backgroundActive = false;

            // Placed between the screens and the popups, and later siblings draw on top. The
            // button therefore lies above the screens but under an open popup until the popup
            // manager moves it.
            if (o.backButton) {
                GameObject& back = canvas->CreateChild("BackButton");
                auto& rect = ui::RectTransform::Of(back);
                rect.SetAnchoredPosition({-860, 480});
                rect.SetSizeDelta({100, 100});
                back.AddComponent<ui::Image>();
                backButton = &back.AddComponent<ui::Button>();
            }

            GameObject& popupRoot = canvas->CreateChild("Popups");
            ui::RectTransform::Of(popupRoot).StretchToParent();
            popupA = &Window<TestPopupA>(popupRoot, "PopupA");
            popupB = &Window<TestPopupB>(popupRoot, "PopupB");
            quiet = &Window<TestQuietPopup>(popupRoot, "Quiet");
            slow = &Window<TestSlowPopup>(popupRoot, "Slow");
            quiet->backButtonEnabled = false;

            GameObject& managers = scene.CreateObject("Managers");
            screens = &managers.AddComponent<ScreenManager>();
            // Order counts: in the main menu the first entry is the screen that opens at start.
            // The stray screen is left out on purpose for the tests of unlisted windows.
            screens->screens = {home, fadeA, fadeB};
            screens->backgroundCanvasGroup = background;
            // Stays null when the scene was asked for without a back button, which the manager has
            // to accept.
            screens->backButton = backButton;
            popups = &managers.AddComponent<PopupManager>();
            popups->popups = {popupA, popupB, quiet, slow};
            interfaces = &managers.AddComponent<InGameInterfaceManager>();
            interfaces->interfaces = {hud, map};
        }
        world.Step();
    }

    // Builds a window as the managers expect it: an outer object with the component and a
    // full-size child as its content. The image lets the content cover whatever lies beneath it.
    // The name also becomes the id, which prefixes the log entries and appears in the analytics
    // event.
    template <typename T>
    T& Window(GameObject& parent, const std::string& name) {
        GameObject& object = parent.CreateChild(name);
        ui::RectTransform::Of(object).StretchToParent();
        auto& window = object.AddComponent<T>();
        window.id = name;
        GameObject& content = object.CreateChild("Content");
        ui::RectTransform::Of(content).StretchToParent();
        content.AddComponent<ui::Image>();
        window.content = &content;
        return window;
    }

    // Tells whether the button took the press, not which window reacted; that is read from the
    // log. Needs a scene built with the back button.
    bool Back() { return backButton->Click(); }
    int Count(const std::string& hook) const {
        return static_cast<int>(std::count(Hooks().begin(), Hooks().end(), hook));
    }
};

bool Showing(const WindowBase& w) {
    return w.ContentShowing();
}
}  // namespace

TEST(ScreenManager, StartsOnTheFirstScreenWithTheBackButtonAndBackground) {
    WindowScene s;
    EXPECT_TRUE(s.home->isOpen);
    EXPECT_EQ(s.screens->activeScreen.get(), s.home);
    EXPECT_TRUE(Showing(*s.home));
    EXPECT_FALSE(Showing(*s.fadeA));
    EXPECT_FALSE(Showing(*s.popupA));
    EXPECT_FALSE(s.screens->screenTransitioning);
    EXPECT_FLOAT_EQ(s.background->alpha(), 1);
    // Works straight after the first step: the opening of the first screen leaves no transition to
    // wait for.
    EXPECT_TRUE(s.Back());
    EXPECT_EQ(Hooks().back(), "Home.Back");
}

TEST(ScreenManager, FadingChangeKeepsTheBackButtonDeadUntilEveryFadeHasEnded) {
    WindowScene s;
    TestFadeScreenA::Instance()->Open(WindowData{std::string("from home")});
    EXPECT_TRUE(s.screens->screenTransitioning);
    // The cast needs the exact stored type, which is why the test wraps the text in std::string; a
    // bare literal would be stored as a pointer.
    EXPECT_EQ(std::any_cast<std::string>(s.fadeA->shownWith.at(0)), "from home");
    s.Back();
    EXPECT_EQ(s.Count("FadeA.Back"), 0);
    // Longer than the whole change. The steps further down narrow it: the change is still running
    // after 0.3 s and over after 0.3 + 0.15 = 0.45 s.
    s.world.RunFor(0.45f);
    EXPECT_FALSE(s.screens->screenTransitioning);
    EXPECT_TRUE(s.fadeA->shownAfterWith.empty());
    EXPECT_FLOAT_EQ(s.fadeA->contentCanvasGroup->alpha(), 1);

    Hooks().clear();
    TestFadeScreenB::Instance()->Open();
    // The old screen hears that it is closing before the new one is shown, both within the Open
    // call. The hooks for the end of the animations are not in the log yet.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"FadeA.OnClosedBeforeAnimation", "FadeB.OnShow"}));
    EXPECT_FALSE(s.fadeA->isOpen);   // cleared at once
    EXPECT_TRUE(Showing(*s.fadeA));  // still fading out
    s.world.RunFor(0.3f);
    s.Back();
    EXPECT_EQ(s.Count("FadeB.Back"), 0);
    s.world.RunFor(0.15f);
    EXPECT_FALSE(s.screens->screenTransitioning);
    EXPECT_FALSE(Showing(*s.fadeA));
    EXPECT_EQ(s.Count("FadeA.OnClosedAfterAnimation"), 1);
    EXPECT_EQ(s.Count("FadeB.OnShowAfterAnimation"), 1);
    s.Back();
    EXPECT_EQ(s.Count("FadeB.Back"), 1);
}

TEST(ScreenManager, BackgroundAndBackButtonFollowTheActiveScreen) {
    WindowScene s;
    // This screen now refuses both the back button and the background, so a single change tests
    // the two together.
    s.fadeB->backButtonEnabled = false;
    TestFadeScreenB::Instance()->Open();
    // The button's image goes at once, whereas the background takes time: after 0.25 s it is still
    // partly visible and still catches touches.
    EXPECT_FALSE(s.backButton->image()->enabled());
    s.world.RunFor(0.25f);
    EXPECT_GT(s.background->alpha(), 0);
    EXPECT_TRUE(s.background->blocksRaycasts());
    s.world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(s.background->alpha(), 0);
    // An invisible group could still take touches, so its interactivity has to be switched off
    // along with its alpha.
    EXPECT_FALSE(s.background->interactable());
    EXPECT_FALSE(s.background->blocksRaycasts());
    EXPECT_FALSE(s.Back());  // its image is hidden, so it takes no touch
    TestHomeScreen::Instance()->Open();
    s.world.RunFor(0.6f);
    EXPECT_TRUE(s.backButton->image()->enabled());
    EXPECT_FLOAT_EQ(s.background->alpha(), 1);
    EXPECT_TRUE(s.Back());
}

TEST(ScreenManager, ChangeToAScreenOutsideItsListRaisesAndLeavesTheBackButtonWorking) {
    WindowScene s;
    EXPECT_THROW(
        {
            try {
                // The inner try checks the message and throws again, so that the outer check can
                // see the exception's type.
                s.screens->ChangeScreen(s.stray);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Window Not Found: TestStrayScreen");
                throw;
            }
        },
        std::runtime_error);
    // The flag must be down after the failure. Left up, it would keep the back button dead, as it
    // does during a fade.
    EXPECT_FALSE(s.screens->screenTransitioning);
    EXPECT_TRUE(s.home->isOpen);
    EXPECT_FALSE(Showing(*s.stray) && s.stray->isOpen);
    s.Back();
    EXPECT_EQ(s.Count("Home.Back"), 1);
}

TEST(WindowBases, InstanceLooksOnlyInTheManagersListAndMatchesTheExactType) {
    WindowScene s;
    EXPECT_EQ(TestHomeScreen::Instance(), s.home);
    EXPECT_EQ(TestPopupB::Instance(), s.popupB);
    EXPECT_EQ(TestMap::Instance(), s.map);
    try {
        TestStrayScreen::Instance();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The text names the window's type, not its id, because no window was found whose id could
        // be read.
        EXPECT_STREQ(e.what(), "Window Not Found: TestStrayScreen");
    }
    // Closing is offered by every window through the common base but raises for a screen. The call
    // is made a second time below to read the message, which EXPECT_THROW does not pass on.
    EXPECT_THROW(s.home->ClosePopup(), std::runtime_error);
    try {
        s.home->ClosePopup();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Close method is just for popups!");
    }
}

TEST(WindowBases, ABackButtonReachingAWindowWithoutItsOwnHandlerRaisesNamingItAndTheScene) {
    WindowScene s;
    s.home->handlesBack = false;
    try {
        // The error passes through the button's Click up to the test. Its message holds the id in
        // brackets, "Home", and the type of the scene.
        s.Back();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Back button is not implemented [Home] Scene: MainMenu");
    }
}

TEST(PopupManager, BackButtonGoesToTheFirstOpenedPopupThatTakesIt) {
    WindowScene s;
    TestQuietPopup::Instance()->Open();
    TestPopupA::Instance()->Open();
    TestPopupB::Instance()->Open();
    // Three popups are open. The quiet one came first but does not take the button, so it goes to
    // A, the next in order of opening, and not to B, which opened last. The screen underneath gets
    // nothing.
    s.Back();
    EXPECT_EQ(s.Count("PopupA.Back"), 1);
    EXPECT_EQ(s.Count("PopupB.Back"), 0);
    EXPECT_EQ(s.Count("Home.Back"), 0);
}

TEST(PopupManager, APopupOpenedTwiceIsListedTwiceAndKeepsTheBackButtonAfterOneClose) {
    WindowScene s;
    s.popupA->Open();
    s.popupA->Open();
    s.popupB->Open();
    ASSERT_EQ(s.popups->activePopups.size(), 3u);
    // The list holds A, A, B, and one close removes a single A, leaving A, B. The popup is then
    // marked closed and yet remains first in line for the back button.
    s.popupA->ClosePopup();
    EXPECT_EQ(s.popups->activePopups.size(), 2u);
    EXPECT_EQ(s.popups->activePopups.front().get(), s.popupA);
    EXPECT_FALSE(s.popupA->isOpen);
    s.Back();
    EXPECT_EQ(s.Count("PopupA.Back"), 1);
}

TEST(PopupManager, CloseAllActivePopupsHidesContentsButKeepsTheirState) {
    WindowScene s;
    s.popupB->Open();
    s.popupA->Open();
    // Hides the contents and nothing more. The popups stay listed and marked open, so B, opened
    // first, still receives the back button below although it cannot be seen.
    s.popups->CloseAllActivePopups();
    EXPECT_FALSE(Showing(*s.popupA));
    EXPECT_FALSE(Showing(*s.popupB));
    EXPECT_TRUE(s.popupA->isOpen);
    EXPECT_EQ(s.popups->activePopups.size(), 2u);
    s.Back();
    EXPECT_EQ(s.Count("PopupB.Back"), 1);
}

TEST(PopupManager, BackButtonIsDrawnAbovePopupsThatTakeItUntilTheLastOneCloses) {
    WindowScene s;
    auto& back = s.backButton->transform();
    // The canvas has the background, the screens, the button and the popups in that order, so
    // counted from zero the button is at 2. An open popup moves it to 3, past the popups.
    const int home = back.GetSiblingIndex();
    EXPECT_EQ(s.popups->backButtonDefaultSiblingIndex, home);
    TestPopupA::Instance()->Open();  // its full-screen content covers the button's old place
    EXPECT_EQ(back.GetSiblingIndex(), home + 1);
    EXPECT_TRUE(s.Back());
    TestQuietPopup::Instance()->Open();
    s.popupA->ClosePopup();
    // A popup is still open at this point, but what counts is whether one of the open popups takes
    // the button.
    EXPECT_EQ(back.GetSiblingIndex(), home);  // the quiet popup does not take it
    EXPECT_FALSE(s.Back());                   // and its content now covers the button
}

TEST(PopupManager, AnimatedCloseRunsTheClosingHooksAroundTheAnimation) {
    WindowScene s;
    s.slow->Open(WindowData{42});
    EXPECT_EQ(s.Count("Slow.OnShowAfterAnimation"), 0);
    // Just over the 0.3 s that the animation takes, so the hook is due within this run.
    s.world.RunFor(0.35f);
    ASSERT_EQ(s.Count("Slow.OnShowAfterAnimation"), 1);
    EXPECT_EQ(std::any_cast<int>(s.slow->shownAfterWith.at(0)), 42);  // popups get the data again
    Hooks().clear();
    s.slow->ClosePopup();
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Slow.OnClosedBeforeAnimation"}));
    // A popup with an animation counts as open until the animation has ended. A screen differs:
    // its flag is cleared at once, while it is still fading out.
    EXPECT_TRUE(s.slow->isOpen);
    s.world.RunFor(0.35f);
    EXPECT_EQ(Hooks(),
              (std::vector<std::string>{"Slow.OnClosedBeforeAnimation", "Slow.OnClosedAfterAnimation"}));
    EXPECT_FALSE(s.slow->isOpen);
    EXPECT_FALSE(Showing(*s.slow));
    s.slow->ClosePopup();  // not open: nothing
    EXPECT_EQ(Hooks().size(), 2u);
}

TEST(WindowManagers, EveryOpenSendsOneShowWindowEventBeforeItsShowHook) {
    WindowScene s;
    // With analytics disabled the counts would stay still and the comparisons below would fail for
    // an unrelated reason. The scene's PluginCenter is therefore left in.
    ASSERT_TRUE(engine::services::Analytics::enabled());
    const size_t before = ShowWindowEvents();
    s.home->Open();  // the active screen again: shown again
    EXPECT_EQ(ShowWindowEvents(), before + 1);
    EXPECT_EQ(s.home->showWindowEventsAtShow, before + 1);
    s.popupB->Open();
    EXPECT_EQ(ShowWindowEvents(), before + 2);
    EXPECT_EQ(s.popupB->showWindowEventsAtShow, before + 2);
    EXPECT_EQ(AnalyticsLog::Events("engine", "ShowWindow").back()["params"]["Name"], "PopupB");
    // The end of the opening animations must not send anything more, so the count is read again
    // after a full second.
    s.world.RunFor(1);
    EXPECT_EQ(ShowWindowEvents(), before + 2);
}

TEST(WindowManagers, MapSceneStartsWithEverythingHiddenAndNeedsNoBackButtonOrAnalyticsHub) {
    WindowScene s({.backButton = false, .analyticsHub = false, .sceneType = SceneType::Game});
    // In a game scene no first screen opens by itself, unlike in the main menu, so the windows are
    // checked for being neither visible nor marked open.
    for (WindowBase* w : std::vector<WindowBase*>{s.home, s.fadeA, s.fadeB, s.hud, s.map, s.popupA}) {
        EXPECT_FALSE(Showing(*w)) << w->id;
        EXPECT_FALSE(w->isOpen) << w->id;
    }
    TestHud::Instance()->Open();
    EXPECT_TRUE(Showing(*s.hud));
    s.popupA->Open();
    s.map->Open();
    // Opening one heads-up interface hides the other, so just the map remains visible.
    EXPECT_FALSE(Showing(*s.hud));
    EXPECT_TRUE(Showing(*s.map));
    EXPECT_FALSE(Showing(*s.popupA));  // heads-up interfaces close popup contents
    EXPECT_TRUE(s.popupA->isOpen);
    s.popupB->Open();
    s.fadeA->Open();  // in a map scene opening a screen closes popup contents at once
    EXPECT_FALSE(Showing(*s.popupB));
    s.world.RunFor(0.5f);
    EXPECT_TRUE(s.fadeA->isOpen);
    EXPECT_FALSE(s.screens->screenTransitioning);
    // The popup's content was hidden earlier, but it still counts as open, so closing it goes
    // through and clears the flag.
    s.popupA->ClosePopup();
    EXPECT_FALSE(s.popupA->isOpen);
    s.interfaces->CloseAllInterface();
    EXPECT_FALSE(Showing(*s.map));
}

TEST(WindowManagers, InTheMainMenuOpeningAScreenLeavesPopupsShowing) {
    WindowScene s;
    s.popupA->Open();
    s.fadeA->Open();
    // The same steps hide the popup in a map scene; here the scene type alone makes the
    // difference.
    EXPECT_TRUE(Showing(*s.popupA));
}

TEST(ScreenManager, WithoutStartUpTheSceneGoesBackToStartUp) {
    // The constructor already takes the step that leaves this scene, so the window pointers in s
    // refer to objects that are gone. The test looks at global state alone.
    WindowScene s({.initialized = false});
    EXPECT_EQ(ScreenManager::Instance(), nullptr);  // its object was destroyed with the frame
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);
}

TEST(ScreenFadeAnimation, ReopeningWhileTheClosingFadeRunsAtTimeScaleZeroFadesInFromNothing) {
    WindowScene s;
    engine::Time::SetTimeScale(0);
    s.fadeA->Open();
    s.world.RunFor(0.45f);  // on real time, so the pause does not hold it
    ASSERT_FALSE(s.screens->screenTransitioning);
    s.home->Open();
    // Stops partway through the closing fade. The wide bounds below just make sure that it is
    // neither at its start nor at its end, whatever the exact curve.
    s.world.RunFor(0.2f);
    const float halfway = s.fadeA->contentCanvasGroup->alpha();
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    Hooks().clear();
    s.fadeA->Open();
    // The new fade starts from 0 at once, although the content was still about half visible,
    // instead of carrying on from there.
    EXPECT_FLOAT_EQ(s.fadeA->contentCanvasGroup->alpha(), 0);
    s.world.RunFor(0.45f);
    EXPECT_FLOAT_EQ(s.fadeA->contentCanvasGroup->alpha(), 1);
    // Had the old fade gone on, it would have hidden the content at its end, after the screen had
    // been opened again.
    EXPECT_TRUE(Showing(*s.fadeA));
    EXPECT_EQ(s.Count("FadeA.OnClosedAfterAnimation"), 0);  // the killed fade never completed
    EXPECT_TRUE(s.fadeA->contentCanvasGroup->interactable());
}

TEST(ScreenFadeAnimation, ForcedOpenShowsAtOnceAndCompletesInTheSameCall) {
    WindowScene s;
    bool finished = false;
    // Starts from invisible so that the alpha of 1 below must come from the call itself.
    s.fadeA->contentCanvasGroup->SetAlpha(0);
    // Called directly, without the manager and without letting time pass afterwards, so whatever
    // is checked below has to happen inside this call.
    s.fadeA->OnAnimation(true, true, [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(s.fadeA->contentCanvasGroup->alpha(), 1);
    EXPECT_TRUE(s.fadeA->contentCanvasGroup->interactable());
    EXPECT_TRUE(s.fadeA->contentCanvasGroup->blocksRaycasts());
}

TEST(ScreenFadeAnimation, DuringAFadeInTheContentKeepsItsOldInteractivity) {
    WindowScene s;
    s.fadeA->contentCanvasGroup->SetInteractable(false);
    s.fadeA->Open();
    // The fade is about halfway at 0.2 s and over at 0.2 + 0.25 = 0.45 s. Interactivity changes at
    // the end of the fade, so content that was locked before stays locked while it appears.
    s.world.RunFor(0.2f);
    EXPECT_FALSE(s.fadeA->contentCanvasGroup->interactable());
    s.world.RunFor(0.25f);
    EXPECT_TRUE(s.fadeA->contentCanvasGroup->interactable());
}
