/*
 * Queues work on a MainThreadDispatcher, from the test's own thread or from workers, and advances
 * frames with world.Step() to see when and in what order it runs. The fixture supplies a fresh
 * world and dispatcher, and worker code finds that dispatcher through Instance(). Results are
 * collected in locals captured by reference, so queued work has to run before the test body ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Utilities/MainThreadDispatcher.h"
#include "engine/testing/TestWorld.h"

namespace {
struct Dispatcher : ::testing::Test {
    engine::testing::TestWorld world;
    MainThreadDispatcher* dispatcher = nullptr;
    void SetUp() override {
        dispatcher = &world.scene().CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
        world.Step();
    }
};
}  // namespace

TEST_F(Dispatcher, ABurstFromAWorkerRunsInTheNextFrameInQueueOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 10; ++i)
            MainThreadDispatcher::Instance()->Enqueue([&order, i] { order.push_back(i); });
    });
    // Joining first puts all ten actions in the queue before the frame, and shows that queueing
    // alone runs nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(Dispatcher, AnActionQueuedByAnActionRunsInTheSameFrame) {
    std::vector<std::string> order;
    dispatcher->Enqueue([&] {
        order.push_back("parent");
        dispatcher->Enqueue([&] { order.push_back("child"); });
    });
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
}

TEST_F(Dispatcher, AWorkerHoldingAnotherLockCanQueueWhileTheFrameRunsActions) {
    // The frame's action takes the same lock a worker holds while it queues; the dispatcher must not
    // hold its own queue lock while running actions, or this deadlocks.
    std::mutex saveLock;
    std::atomic<bool> workerHasLock{false}, queued{false};
    std::thread worker;
    dispatcher->Enqueue([&] {
        worker = std::thread([&] {
            std::lock_guard lock(saveLock);
            // Set once the lock is held, so the waiting action cannot take saveLock first and miss
            // the contention.
            workerHasLock = true;
            MainThreadDispatcher::Instance()->Enqueue([] {});
            queued = true;
        });
        while (!workerHasLock) std::this_thread::yield();
        std::lock_guard lock(saveLock);  // waits for the worker, which must be able to queue
    });
    world.Step();
    worker.join();
    EXPECT_TRUE(queued);
}

TEST_F(Dispatcher, ConcurrentEnqueuesFromManyWorkersAllRunOnceEach) {
    constexpr int kThreads = 8, kEach = 200;
    std::atomic<int> ran{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) MainThreadDispatcher::Instance()->Enqueue([&] { ++ran; });
        });
    while (ran < kThreads * kEach) world.Step();
    for (auto& w : workers) w.join();
    // One more frame after the join would expose an action run twice, as ran would then pass 8 *
    // 200 = 1600.
    world.Step();
    EXPECT_EQ(ran, kThreads * kEach);
}

TEST_F(Dispatcher, AFailingActionEndsOnlyItselfAndIsLogged) {
    engine::LogCapture log;
    bool after = false;
    dispatcher->Enqueue([] { throw std::runtime_error("broken callback"); });
    dispatcher->Enqueue([&] { after = true; });
    world.Step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("broken callback"));
}

TEST_F(Dispatcher, QueuedRoutinesStartOnTheDispatchersObject) {
    int steps = 0;
    // The counter is a parameter because a coroutine keeps its parameters in its own frame, while
    // captures stay in the lambda object.
    auto body = [](int& n) -> engine::Routine {
        ++n;
        co_await engine::NextFrame{};
        ++n;
    };
    dispatcher->Enqueue(body(steps));
    world.Step();
    EXPECT_EQ(steps, 1);
    world.Step();
    EXPECT_EQ(steps, 2);
}
