/*
 * Checks that engine state belongs to one runtime at a time: it starts fresh, is reached through
 * static facades, and is taken apart in a fixed order. A TestWorld brings a runtime up and its
 * destructor takes it down, so the tests use inner blocks to end one and look at what is left.
 * Values that must be read afterwards, such as said and seen, are shared pointers held outside the
 * block. The helper components and facilities report what they can still reach while the runtime
 * goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Jobs.h"
#include "engine/core/MainThread.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/StaticEvent.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/realtime/RealtimeSettings.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Analytics.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// A game's static field and static event, as the game declares them.
struct Garage {
    // Holds 7 at the start of each runtime. The first test sets 42 in one world and must read 7
    // again in the next.
    static inline RuntimeLocal<int> laps{7};
    static inline StaticEvent<int> lapDone;
};

struct Spinner : Component {
    float angle = 0;
    Routine Spin() {
        // Never ends by itself, so it is still scheduled when its world goes away and the next
        // world has something to prove absent.
        for (;;) {
            angle += 1;
            co_await NextFrame{};
        }
    }
};

// Uses the facilities in its OnDestroy, which a runtime going away runs while it still has them.
struct LastWords : Component {
    std::shared_ptr<std::vector<std::string>> said;
    // Goes through Physics, Prefs and Settings, so a facility torn down before the scenes would
    // make a call fail or give a default such as "none".
    void OnDestroy() override {
        said->push_back(name() + " sees gravity " + std::to_string(Physics::gravity().y));
        Prefs::SetInt("lastWords", 1);
        said->push_back(name() + " sets " + Settings::GetString("farewell", "none"));
    }
};
}  // namespace

TEST(Runtime, ASecondRuntimeStartsFromNothingTheFirstLeftBehind) {
    // Declared outside the block so that it outlives the object it points to and can be seen to
    // read false afterwards.
    Ref<GameObject> fromFirst;
    {
        engine::testing::TestWorld first;
        SceneManager::Register("Track", 0, [](Scene& s) { s.CreateObject("Car").AddComponent<Spinner>(); });
        Templates::Register("Props/Cone", [](Scene& s) -> GameObject& { return s.CreateObject("Cone"); });
        first.LoadScene(0);
        fromFirst = GameObject::Find("Car");
        fromFirst->GetComponent<Spinner>()->StartRoutine(fromFirst->GetComponent<Spinner>()->Spin());
        tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 100.0f);
        Settings::Set("webServerBaseUrl", "http://first.example");
        Prefs::SetInt("laps", 3);  // never saved
        Time::SetTimeScale(0.5f);
        Physics::SetGravity({0, -1, 0});
        Jobs::SetRunInline(true);
        DeviceInfo::SetProcessorCount(1);
        Screen::SetSize(10, 10);
        audio::AudioListener::SetVolume(0.2f);
        QualitySettings::SetQualityLevel(1);
        services::Analytics::SetEnabled(true);
        realtime::Realtime::SetNickName("FirstDriver");
        realtime::RealtimeSettings::Instance()->appSettings->fixedRegion = "eu";
        Garage::laps = 42;
        auto& pitWall = first.scene().CreateObject("PitWall");
        Garage::lapDone.Add(pitWall, [](int) {});
        first.RunFor(1.0f);
        // Posted after the last run, so it is still queued when the first world ends. The Step at
        // the end of the test would run it if the queue carried over.
        MainThread::Post([] { ADD_FAILURE() << "an action posted in the first run ran in the second"; });
        // Proves that a routine and a tween really are alive here. Without these two checks the
        // zero counts further down would hold even if nothing had been started.
        ASSERT_EQ(RoutineScheduler::Count(), 1u);
        ASSERT_EQ(tween::detail::RunningTweens().size(), 1u);
    }
    EXPECT_FALSE(Runtime::Exists());
    EXPECT_FALSE(fromFirst);

    engine::testing::TestWorld second;
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    EXPECT_EQ(GameObject::Find("Car"), nullptr);
    EXPECT_FALSE(Templates::Has("Props/Cone"));
    EXPECT_NE(Settings::GetString("webServerBaseUrl"), "http://first.example");
    EXPECT_FALSE(Prefs::HasKey("laps"));
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Physics::gravity().y, -9.81f);
    EXPECT_FALSE(Jobs::runInline());
    EXPECT_NE(DeviceInfo::processorCount(), 1);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(audio::AudioListener::volume(), 1.0f);
    EXPECT_EQ(QualitySettings::changeCount(), 0);
    EXPECT_FALSE(services::Analytics::enabled());
    EXPECT_EQ(realtime::Realtime::NickName(), "");
    EXPECT_EQ(realtime::RealtimeSettings::Instance()->appSettings->fixedRegion, "");
    EXPECT_EQ(Garage::laps, 7);
    EXPECT_TRUE(Garage::lapDone.empty());
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    EXPECT_TRUE(tween::detail::RunningTweens().empty());
    EXPECT_TRUE(World::Components().empty());
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    second.Step();
}

TEST(Runtime, GoingAwayUnloadsEverySceneWhileEveryFacilityIsStillThere) {
    auto said = std::make_shared<std::vector<std::string>>();
    // Made before the world and destroyed after it, so it also hears what is logged during the
    // teardown.
    LogCapture log;
    {
        engine::testing::TestWorld world;
        Settings::Set("farewell", "goodbye");
        world.scene().CreateObject("InTheScene").AddComponent<LastWords>().said = said;
        auto& kept = world.scene().CreateObject("Persistent");
        kept.AddComponent<LastWords>().said = said;
        DontDestroyOnLoad(kept);
        world.Step();
    }
    EXPECT_EQ(*said,
              (std::vector<std::string>{"InTheScene sees gravity -9.810000", "InTheScene sets goodbye",
                                        "Persistent sees gravity -9.810000", "Persistent sets goodbye"}));
    EXPECT_FALSE(log.Contains(LogLevel::Exception, ""));
}

TEST(Runtime, OneRunsAtATimeAndTheFacadesNeedOne) {
    EXPECT_THROW(Time::deltaTime(), RuntimeError);
    EXPECT_THROW(SceneManager::GetActiveScene(), RuntimeError);
    {
        engine::testing::TestWorld world;
        // The refused second world must leave the first one working, which the next two checks
        // confirm.
        EXPECT_THROW(engine::testing::TestWorld(), RuntimeError);
        EXPECT_TRUE(Runtime::Exists());
        EXPECT_TRUE(MainThread::IsCurrent());
    }
    EXPECT_FALSE(Runtime::Exists());
    // A worker's action posted once the run is over is dropped, not run.
    MainThread::Post([] { ADD_FAILURE() << "ran without a runtime"; });
}

namespace {
struct Older : Facility {
    int id = 1;
};
struct Later : Facility {};
struct Missing : Facility {};
// Looks for the others as the runtime takes it apart.
struct Looker : Facility {
    std::shared_ptr<std::vector<std::string>> seen;
    // Runs during the teardown, so Runtime::Current and Find must still answer here, and Find must
    // give null for a facility that has already left.
    ~Looker() override {
        Runtime& runtime = Runtime::Current();
        seen->push_back(std::string("older ") + (runtime.Find<Older>() ? "there" : "gone"));
        seen->push_back(std::string("later ") + (runtime.Find<Later>() ? "there" : "gone"));
    }
};
}  // namespace

TEST(Runtime, FacilitiesAreFoundByTypeAndLeaveNewestFirst) {
    auto seen = std::make_shared<std::vector<std::string>>();
    {
        engine::testing::TestWorld world;
        Runtime& runtime = Runtime::Current();
        Older& older = runtime.Add<Older>();
        // Added between Older and Later. Newest first means Later leaves, then Looker, then Older,
        // so Looker's destructor sees "older there" and "later gone". It writes through seen,
        // which therefore has to be set before the world ends.
        runtime.Add<Looker>().seen = seen;
        Later& later = runtime.Add<Later>();
        EXPECT_EQ(&runtime.Get<Older>(), &older);
        EXPECT_EQ(runtime.Find<Later>(), &later);
        EXPECT_EQ(runtime.Find<Missing>(), nullptr);
        EXPECT_THROW(runtime.Get<Missing>(), RuntimeError);
        // One facility per type: adding a second is refused, which keeps lookup by type
        // unambiguous.
        EXPECT_THROW(runtime.Add<Older>(), RuntimeError);
        // The engine's own facilities are still found among the added ones.
        EXPECT_NO_THROW(Time::deltaTime());
        EXPECT_EQ(Physics::gravity().y, -9.81f);
    }
    EXPECT_EQ(*seen, (std::vector<std::string>{"older there", "later gone"}));
}
