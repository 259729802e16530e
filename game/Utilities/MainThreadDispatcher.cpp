#include "Utilities/MainThreadDispatcher.h"

#include <memory>

#include "engine/core/StaticResets.h"

namespace {
const bool registered = [] {
    // Queued work belongs to the engine world that is being replaced.
    engine::StaticResets::Add("MainThreadDispatcher", [] { MainThreadDispatcher::ClearQueue(); });
    return true;
}();
}  // namespace

std::mutex& MainThreadDispatcher::QueueLock() {
    static std::mutex lock;
    return lock;
}

std::deque<MainThreadDispatcher::QueuedAction>& MainThreadDispatcher::executionQueue() {
    static std::deque<QueuedAction> queue;
    return queue;
}

void MainThreadDispatcher::ClearQueue() {
    std::lock_guard lock(QueueLock());
    executionQueue().clear();
}

size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(QueueLock());
    return executionQueue().size();
}

engine::Routine MainThreadDispatcher::ActionWrapper(std::function<void()> action) {
    action();
    co_await engine::NextFrame{};
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Enqueue(ActionWrapper(std::move(action)));
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
    // The routine is kept in a shared holder so the queued action stays copyable.
    auto holder = std::make_shared<engine::Routine>(std::move(routine));
    std::lock_guard lock(QueueLock());
    executionQueue().push_back(
        [holder](MainThreadDispatcher& runner) { runner.StartRoutine(std::move(*holder)); });
}

void MainThreadDispatcher::Update() {
    // The queued actions are taken out under the lock and run without it, so a worker that holds
    // another lock (the save lock) while it queues never waits on the frame. Actions queued by the
    // actions themselves run in this same frame, in order.
    for (;;) {
        std::deque<QueuedAction> batch;
        {
            std::lock_guard lock(QueueLock());
            if (executionQueue().empty()) return;
            batch.swap(executionQueue());
        }
        for (auto& action : batch) action(*this);
    }
}
