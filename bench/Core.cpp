// Costs of the engine's core that grow with the size of a scene.
//
// BM_IdleFrame: one frame of a scene whose 20,000 components (10,000 props and their transforms)
// do nothing each frame, but for a handful that update. Goal: under 20 us of loop overhead.
//
// The rest show how a cost grows: each runs at a size and at twice that size, and the time should
// at most double with it (linear or better). The counter "per_item" is the time per object, routine
// or source; it may still rise with the size where every step is linear, as the objects outgrow the
// processor's caches, so these also run at a pair of sizes past the last-level cache, where it levels
// off. A shared machine moves it from run to run: read the medians of several repetitions of both
// sizes from one run, the sizes interleaved so that both see the same load
// (--benchmark_repetitions=7 --benchmark_enable_random_interleaving=true). The work per object is
// the same at both sizes (valgrind --tool=callgrind counts the same instructions per object, the
// allocator's included); what rises is the time to reach each object's memory, in every step alike
// (the walk that only reads the subtree's objects as much as the freeing). Each world is built
// fresh outside the timed part, and only what the measured call frees is freed inside it.
// - BM_StopRoutinesOfDeactivated / BM_StopRoutinesOfDestroyed: n components that each run a routine,
//   among n more that run one elsewhere, switched off or destroyed under one parent.
// - BM_DestroySubtree / BM_MoveSubtreeToPersistentScene: a subtree of n objects in a scene of 2n.
// - BM_EventInvoke: one invocation of an event with n handlers; BM_EventAddThenRemoveOneByOne: n
//   handlers added, then removed one by one.
// - BM_AudioTick: the sound step over n playing sources.
// - BM_SoundHistory / BM_AnalyticsHistory: n sounds started or analytics records written; the
//   counter "kept" is what stays in memory (bounded).
//
// BM_FacilityLookup: one lookup of the runtime's newest facility, as every static facade makes
// (Time::deltaTime(), a component's step reaching its facility); the counter "facilities" is how
// many the runtime holds. BM_FacilityLookupByWalk: the same by a walk of every facility.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct Prop : Component {};
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};
struct Waiter : Component {
    void Start() override {
        StartRoutine([]() -> Routine {
            for (;;) co_await NextFrame{};
        }());
    }
};

void BM_IdleFrame(benchmark::State& state) {
    testing::TestWorld world;
    Scene& scene = world.scene();
    for (int i = 0; i < 10000; ++i) scene.CreateObject("Prop" + std::to_string(i)).AddComponent<Prop>();
    for (int i = 0; i < 6; ++i) scene.CreateObject("Spinner" + std::to_string(i)).AddComponent<Spinner>();
    world.Step();
    for (auto _ : state) Loop::RunFrame(1.0 / 60);
    state.counters["components"] = static_cast<double>(World::Components().size());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// n waiting components under one parent and n more elsewhere.
GameObject& Waiters(Scene& scene, int n) {
    GameObject& parent = scene.CreateObject("Parent");
    for (int i = 0; i < n; ++i) {
        parent.CreateChild("Child").AddComponent<Waiter>();
        scene.CreateObject("Other").AddComponent<Waiter>();
    }
    return parent;
}

// Reports the time per item of a run of `items`.
void PerItem(benchmark::State& state, std::int64_t items) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A size and twice it, then 128,000 and twice that. The small pair sits where the memory it reads
// moves from one of the processor's caches to the next; the large pair is past the last-level cache
// at both sizes (128,000 owners or more with their objects, over 50 MB), so that the ratio of its
// times shows the growth of the work with every item's memory about as far away at either size.
template <std::int64_t Small>
void SizesNearAndPastTheCaches(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {Small, 2 * Small, std::int64_t{128000}, std::int64_t{256000}}) b->Arg(n);
}

// Times `act` on what `build` made in a fresh world; making and taking down the world are left out.
template <typename Build, typename Act>
void OnAFreshWorld(benchmark::State& state, Build build, Act act) {
    PerItem(state, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            testing::TestWorld world;
            GameObject& made = build(world, static_cast<int>(state.range(0)));
            state.ResumeTiming();
            act(made);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

GameObject& StartedWaiters(testing::TestWorld& world, int n) {
    GameObject& parent = Waiters(world.scene(), n);
    world.Step();
    return parent;
}

// A subtree of n objects (a root, rows of ten under it) in a scene of 2n.
GameObject& Subtree(testing::TestWorld& world, int n) {
    Scene& scene = world.scene();
    GameObject& root = scene.CreateObject("Root");
    GameObject* row = &root;
    for (int i = 1; i < n; ++i) {
        if (i % 10 == 1)
            row = &root.CreateChild("Row");
        else
            row->CreateChild("Leaf");
        scene.CreateObject("Other");
    }
    scene.CreateObject("Other");
    return root;
}

void BM_StopRoutinesOfDeactivated(benchmark::State& state) {
    OnAFreshWorld(state, StartedWaiters, [](GameObject& parent) { parent.SetActive(false); });
}
BENCHMARK(BM_StopRoutinesOfDeactivated)
    ->Apply(SizesNearAndPastTheCaches<2000>)
    ->Unit(benchmark::kMillisecond);

void BM_StopRoutinesOfDestroyed(benchmark::State& state) {
    OnAFreshWorld(state, StartedWaiters, [](GameObject& parent) { DestroyImmediate(&parent); });
}
BENCHMARK(BM_StopRoutinesOfDestroyed)->Apply(SizesNearAndPastTheCaches<2000>)->Unit(benchmark::kMillisecond);

void BM_DestroySubtree(benchmark::State& state) {
    OnAFreshWorld(state, Subtree, [](GameObject& root) { DestroyImmediate(&root); });
}
BENCHMARK(BM_DestroySubtree)->Apply(SizesNearAndPastTheCaches<4000>)->Unit(benchmark::kMillisecond);

void BM_MoveSubtreeToPersistentScene(benchmark::State& state) {
    OnAFreshWorld(state, Subtree, [](GameObject& root) { DontDestroyOnLoad(root); });
}
BENCHMARK(BM_MoveSubtreeToPersistentScene)
    ->Apply(SizesNearAndPastTheCaches<4000>)
    ->Unit(benchmark::kMillisecond);

void BM_EventInvoke(benchmark::State& state) {
    testing::TestWorld world;
    Event<int> event;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto& owner = world.scene().CreateObject("Owner").AddComponent<Prop>();
        event.Add(owner, [&sum](int x) { sum += x; });
    }
    for (auto _ : state) event.Invoke(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventInvoke)->Apply(SizesNearAndPastTheCaches<1000>)->Unit(benchmark::kMicrosecond);

void BM_EventAddThenRemoveOneByOne(benchmark::State& state) {
    testing::TestWorld world;
    std::vector<Prop*> owners;
    for (int i = 0; i < state.range(0); ++i)
        owners.push_back(&world.scene().CreateObject("Owner").AddComponent<Prop>());
    for (auto _ : state) {
        Event<int> event;
        for (Prop* owner : owners) event.Add(owner, [](int) {});
        for (Prop* owner : owners) event.Remove(owner);
        benchmark::DoNotOptimize(event.empty());
    }
}
BENCHMARK(BM_EventAddThenRemoveOneByOne)
    ->Apply(SizesNearAndPastTheCaches<4000>)
    ->Unit(benchmark::kMillisecond);

void BM_AudioTick(benchmark::State& state) {
    testing::TestWorld world;
    auto clip = audio::AudioClip::Create("Engine", 2.0f);
    for (int i = 0; i < state.range(0); ++i) {
        auto& source = world.scene().CreateObject("Source").AddComponent<audio::AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        source.Play();
    }
    world.Step();
    PerItem(state, state.range(0));
    for (auto _ : state) audio::AudioDevice::Tick();
}
BENCHMARK(BM_AudioTick)->Apply(SizesNearAndPastTheCaches<1000>)->Unit(benchmark::kMicrosecond);

void BM_SoundHistory(benchmark::State& state) {
    testing::TestWorld world;
    auto clip = audio::AudioClip::Create("Horn", 0.5f);
    auto& source = world.scene().CreateObject("Source").AddComponent<audio::AudioSource>();
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i) source.PlayOneShot(clip);
    state.counters["kept"] = static_cast<double>(audio::AudioDevice::History().size());
}
BENCHMARK(BM_SoundHistory)->Arg(5000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AnalyticsHistory(benchmark::State& state) {
    testing::TestWorld world;
    const Json record = {{"service", "engine"}, {"event", "level_end"}, {"level", 12}};
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i) services::AnalyticsLog::Write(record);
    state.counters["kept"] = static_cast<double>(services::AnalyticsLog::Records().size());
}
BENCHMARK(BM_AnalyticsHistory)->Arg(5000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

struct NewestFacility : Facility {
    int value = 1;
};

void BM_FacilityLookup(benchmark::State& state) {
    testing::TestWorld world;
    Runtime::Current().Add<NewestFacility>();
    long sum = 0;
    for (auto _ : state) {
        sum += Runtime::Current().Get<NewestFacility>().value;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["facilities"] = static_cast<double>(Runtime::Current().facilityCount());
}
BENCHMARK(BM_FacilityLookup);

// The same facility found by a walk that compares every facility's type by name, as lookups were
// made before the table.
void BM_FacilityLookupByWalk(benchmark::State& state) {
    testing::TestWorld world;
    Runtime::Current().Add<NewestFacility>();
    long sum = 0;
    for (auto _ : state) {
        sum += static_cast<NewestFacility*>(Runtime::Current().FindByName(typeid(NewestFacility)))->value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FacilityLookupByWalk);

}  // namespace

BENCHMARK_MAIN();
