/*
 * Passes work to the engine's main-thread queue. A routine travels inside an action that looks up
 * the dispatcher only when it runs, so a routine whose dispatcher is gone by then is dropped with
 * a warning.
 */
#include "Utilities/MainThreadDispatcher.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

size_t MainThreadDispatcher::PendingCount() {
    return engine::MainThread::PendingCount();
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    engine::MainThread::Post(std::move(action));
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
    // The routine is kept in a shared holder so the queued action stays copyable.
    auto holder = std::make_shared<engine::Routine>(std::move(routine));
    engine::MainThread::Post([holder] {
        if (MainThreadDispatcher* dispatcher = Instance())
            dispatcher->StartRoutine(std::move(*holder));
        else
            engine::Log::Warning("MainThreadDispatcher: no dispatcher is left to run a queued routine");
    });
}
