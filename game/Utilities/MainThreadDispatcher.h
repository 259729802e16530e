#pragma once
#include <cstddef>
#include <functional>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Routine.h"

// The game's door to the engine's main-thread queue: worker tasks hand their completion work to it,
// and it runs at the start of the next frame, in the order queued. Enqueue is safe from any thread.
class MainThreadDispatcher : public SingletonComponent<MainThreadDispatcher> {
public:
    // Queues an action for the main thread.
    void Enqueue(std::function<void()> action);
    // Queues a routine; the main thread starts it on this object when its turn comes.
    void Enqueue(engine::Routine routine);

    // Number of actions waiting; for diagnostics and tests.
    static size_t PendingCount();
};
