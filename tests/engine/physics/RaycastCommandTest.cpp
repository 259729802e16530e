/*
 * Holds batched raycasts to the results of the single-ray calls and checks the job system that
 * carries them. The batch tests run twice, on worker threads and inline on the caller, as the
 * parameter says. A test fills commands, schedules them with a vector of result slots, completes
 * the handle and then reads the slots; commands and slots have to stay alive and untouched until
 * that completion. The last tests use Jobs directly for index coverage, failures, dependencies and
 * work done by the waiting thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/core/Jobs.h"
#include "engine/core/TaskPool.h"
#include "engine/physics/RaycastCommand.h"

using namespace engine;
using namespace physics_test;

namespace {
// Boxes, balls and triggers on four layers scattered over a 40 m cube, some moving with bodies.
void Scatter(std::mt19937& rng) {
    std::uniform_real_distribution<float> place(-20, 20), size(1, 9);
    for (int i = 0; i < 200; ++i) {
        Vector3 at{place(rng), place(rng), place(rng)};
        // Layers 8 to 11 in turn, the ones the masks in RandomRays pick from.
        int layer = 8 + i % 4;
        if (i % 3 == 0) {
            auto& ball = MakeObject("Ball" + std::to_string(i), at, layer).AddComponent<SphereCollider>();
            ball.SetRadius(size(rng) / 2);
        } else {
            auto& box = Box("Box" + std::to_string(i), at, {size(rng), size(rng), size(rng)}, layer);
            // Multiples of 3 are balls, so the triggers are boxes such as 7, 14 and 28, while 21
            // is a ball. Box 35 is both a trigger and a body.
            box.SetIsTrigger(i % 7 == 0);
            // Kinematic, so gravity does not pull them away from where they were placed.
            if (i % 5 == 0) box.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        }
    }
}

std::vector<RaycastCommand> RandomRays(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> place(-25, 25), length(1, 80);
    std::uniform_int_distribution<int> pick(0, 3);
    // The four masks are the default layers, layer 8, layers 9 and 11, and none at all. The last
    // makes about a quarter of the rays certain misses.
    const LayerMask masks[] = {Physics::DefaultRaycastLayers, 1 << 8, (1 << 9) | (1 << 11), 0};
    const QueryTriggerInteraction triggers[] = {
        QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide,
        QueryTriggerInteraction::UseGlobal};
    std::vector<RaycastCommand> rays;
    for (int i = 0; i < count; ++i) {
        RaycastCommand c;
        c.from = {place(rng), place(rng), place(rng)};
        c.direction = Vector3{place(rng), place(rng), place(rng)};
        // One ray in ten has no end; the others may stop short of what lies ahead.
        c.distance = i % 10 == 0 ? Physics::Infinity : length(rng);
        c.layerMask = masks[pick(rng)];
        c.queryTriggerInteraction = triggers[pick(rng)];
        rays.push_back(c);
    }
    // Needs a count of at least 4.
    rays[3].direction = Vector3::zero();  // misses
    return rays;
}
}  // namespace

class BatchedRaycasts : public ::testing::TestWithParam<bool> {
protected:
    // Set before the test body, so whatever it schedules runs in the mode of the parameter.
    void SetUp() override { Jobs::SetRunInline(GetParam()); }
    engine::testing::TestWorld world;
};

TEST_P(BatchedRaycasts, GiveWhatSingleRaycastsGive) {
    // A fixed seed gives both modes the same scene and rays.
    std::mt19937 rng(7);
    Scatter(rng);
    world.Step(0.02f);
    auto rays = RandomRays(rng, 600);
    // Ray i owns slot i of `nearest` and slots 3i to 3i + 2 of `three`.
    std::vector<RaycastHit> nearest(rays.size()), three(rays.size() * 3);
    JobHandle first = RaycastCommand::ScheduleBatch(rays, nearest, 16);
    JobHandle second = RaycastCommand::ScheduleBatch(rays, three, 16, 3);
    // Both batches may be in flight together, reading the same commands and writing to separate
    // vectors.
    JobHandle::CombineDependencies(first, second).Complete();
    EXPECT_TRUE(first.IsCompleted());
    int hits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        const RaycastCommand& c = rays[i];
        RaycastHit single;
        bool got =
            Physics::Raycast(c.from, c.direction, single, c.distance, c.layerMask, c.queryTriggerInteraction);
        ASSERT_EQ(nearest[i].collider != nullptr, got) << "ray " << i;
        auto all =
            Physics::RaycastAll(c.from, c.direction, c.distance, c.layerMask, c.queryTriggerInteraction);
        for (size_t k = 0; k < 3; ++k) {
            const RaycastHit& h = three[i * 3 + k];
            // Slots beyond the ray's hits must hold a null collider: a ray with one hit leaves
            // slots 3i + 1 and 3i + 2 empty.
            if (k >= all.size()) {
                EXPECT_EQ(h.collider, nullptr);
                continue;
            }
            EXPECT_EQ(h.collider, all[k].collider) << "ray " << i << " hit " << k;
            // Compared without tolerance, as a batch must give the very same numbers as a single
            // cast.
            EXPECT_EQ(h.distance, all[k].distance);
        }
        if (!got) continue;
        ++hits;
        EXPECT_EQ(nearest[i].collider, single.collider) << "ray " << i;
        EXPECT_EQ(nearest[i].distance, single.distance);
        EXPECT_EQ(nearest[i].point, single.point);
        EXPECT_EQ(nearest[i].normal, single.normal);
    }
    // Guards the comparison itself: it says little if nearly all the rays hit or nearly all miss.
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, 550);
}

TEST_P(BatchedRaycasts, RunAfterTheJobThatPreparesTheirCommands) {
    Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    std::vector<RaycastCommand> rays(64);
    std::vector<RaycastHit> hits(rays.size());
    // Writes the commands after the batch below may already have been scheduled, so the batch must
    // not read them before this job is done.
    JobHandle prepare = Jobs::ScheduleParallelFor(static_cast<int>(rays.size()), 8, [&rays](int i) {
        rays[static_cast<size_t>(i)].from = {static_cast<float>(i), 10, 0};
        rays[static_cast<size_t>(i)].direction = Vector3::down();
    });
    JobHandle cast = RaycastCommand::ScheduleBatch(rays, hits, 8, 1, prepare);
    // Completing the cast is enough, since it cannot finish before the job it depends on.
    cast.Complete();
    EXPECT_TRUE(prepare.IsCompleted());
    for (size_t i = 0; i < hits.size(); ++i) {
        ASSERT_NE(hits[i].collider, nullptr) << i;
        // The floor's top is at y = 0, so ray i lands at (i, 0, 0).
        EXPECT_TRUE(Near(hits[i].point, {static_cast<float>(i), 0, 0}, 1e-3f));
    }
}

TEST_P(BatchedRaycasts, AStepWaitsForABatchStillRunning) {
    Box("Floor", {0, -0.5f, 0}, {100, 1, 100});
    auto& crate = BoxBody("Crate", {0, 3, 0});
    // Many rays in small batches, to make it likely that casts are still pending when the step
    // begins.
    std::vector<RaycastCommand> rays(2000, RaycastCommand{{0, 10, 0}, Vector3::down()});
    std::vector<RaycastHit> hits(rays.size());
    JobHandle cast = RaycastCommand::ScheduleBatch(rays, hits, 4);
    // The step moves bodies that the rays are reading, so it has to finish the batch first. No
    // Complete is called here.
    world.Step(0.02f);
    EXPECT_TRUE(cast.IsCompleted());
    EXPECT_EQ(hits.back().collider, crate.GetComponent<Collider>());
}

INSTANTIATE_TEST_SUITE_P(, BatchedRaycasts, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Inline" : "OnWorkers"; });

TEST(RaycastCommands, RefuseResultsWithTooFewSlots) {
    engine::testing::TestWorld world;
    std::vector<RaycastCommand> rays(4);
    std::vector<RaycastHit> hits(7);
    // Four rays with two hits each need 8 slots and there are 7. Zero hits per ray is refused as
    // well, and four slots for one hit each are just enough.
    EXPECT_THROW(RaycastCommand::ScheduleBatch(rays, hits, 1, 2), std::invalid_argument);
    EXPECT_THROW(RaycastCommand::ScheduleBatch(rays, hits, 1, 0), std::invalid_argument);
    EXPECT_NO_THROW(RaycastCommand::ScheduleBatch(rays, std::span(hits).first(4), 1).Complete());
}

TEST(JobSystem, RunsEveryIndexOnceAndLogsAFailingBatch) {
    engine::testing::TestWorld world;
    LogCapture logs;
    for (bool inlineJobs : {false, true}) {
        Jobs::SetRunInline(inlineJobs);
        std::vector<std::atomic<int>> seen(1000);
        // 1000 is not a multiple of 7: after 142 full batches 6 indices are left, and these must
        // run too.
        Jobs::ScheduleParallelFor(1000, 7, [&seen](int i) { seen[static_cast<size_t>(i)]++; }).Complete();
        for (auto& s : seen) ASSERT_EQ(s.load(), 1);
        std::atomic<int> after{0};
        // All ten indices form one batch, so the throw at 3 gives one log line per mode, two in
        // all.
        JobHandle failing = Jobs::ScheduleParallelFor(10, 10, [](int i) {
            if (i == 3) throw std::runtime_error("batch broke");
        });
        // A failed dependency still counts as finished, so the dependent job runs all of its 5
        // indices.
        Jobs::ScheduleParallelFor(
            5, 1, [&after](int) { after++; }, failing)
            .Complete();
        EXPECT_EQ(after.load(), 5);
        // A job without indices must be complete at once when run inline; on workers the result is
        // not checked.
        EXPECT_TRUE(Jobs::ScheduleParallelFor(0, 1, [](int) {}).IsCompleted() || inlineJobs == false);
    }
    EXPECT_EQ(logs.Count("batch broke"), 2);
}

TEST(JobSystem, CompletingAJobRunsItsBatchesOnTheCallerWhileEveryWorkerIsBusy) {
    engine::testing::TestWorld world;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<TaskPtr> busy;
    // One blocked task per worker leaves no thread but the caller to run the batches.
    for (int i = 0; i < TaskPool::workerCount(); ++i)
        busy.push_back(TaskPool::Run([released] { released.wait(); }));

    // The first 20 slots belong to the first job, the last 20 to the second. No locking is needed,
    // as each index writes its own slot and the dependency orders the reads.
    std::vector<int> ranOn(40, 0);
    const auto caller = std::this_thread::get_id();
    JobHandle first = Jobs::ScheduleParallelFor(20, 3, [&](int i) { ranOn[static_cast<size_t>(i)] = 1; });
    JobHandle second = Jobs::ScheduleParallelFor(
        20, 3,
        [&](int i) {
            // The first job is done before any batch of the second runs.
            ranOn[static_cast<size_t>(20 + i)] =
                ranOn[static_cast<size_t>(i)] + (std::this_thread::get_id() == caller);
        },
        first);
    second.Complete();
    EXPECT_TRUE(first.IsCompleted());
    // 2 is 1 left by the first job plus 1 for running on the caller. A batch that ran too early or
    // on another thread would give 1 or less.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ranOn[static_cast<size_t>(20 + i)], 2) << i;
    // Must come before the waits, as the tasks cannot end until it is set.
    release.set_value();
    for (auto& task : busy) task->Wait();
}
