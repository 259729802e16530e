#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Routine.h"

// A locked queue of actions that the main thread runs each frame; worker tasks hand their
// completion work to it. Enqueue is safe from any thread.
class MainThreadDispatcher : public SingletonComponent<MainThreadDispatcher> {
public:
    // Queues an action; it runs as the first step of a one-frame routine on this object.
    void Enqueue(std::function<void()> action);
    // Queues a routine; the main thread starts it on this object when its turn comes.
    void Enqueue(engine::Routine routine);

    void Update() override;

    // Number of actions waiting; for diagnostics and tests.
    static size_t PendingCount();
    static void ClearQueue();

private:
    using QueuedAction = std::function<void(MainThreadDispatcher&)>;
    static engine::Routine ActionWrapper(std::function<void()> action);
    static std::mutex& QueueLock();
    static std::deque<QueuedAction>& executionQueue();
};
