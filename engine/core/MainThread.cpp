/*
 * Gathers actions from different threads and runs them in batches on the main thread. Post appends
 * to a list behind a mutex, while PostAfter fills a second list that needs no lock because it
 * belongs to the main thread. RunPosted moves the timed actions that are due behind those already
 * posted, then runs batches until one comes up empty.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct MainThreadQueue : Facility {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    // Main thread only: actions waiting for their real time, in the order posted.
    struct Later {
        double due;
        std::function<void()> action;
    };
    std::vector<Later> later;
};

MainThreadQueue& Queue() {
    return Runtime::Current().Get<MainThreadQueue>();
}
}  // namespace

void MainThread::AddTo(Runtime& runtime) {
    runtime.Add<MainThreadQueue>();
}

void MainThread::Post(std::function<void()> action) {
    if (!Runtime::Exists()) {
        Log::Warning("MainThread.Post: no engine runtime; the action is dropped");
        return;
    }
    auto& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.posted.push_back(std::move(action));
}

bool MainThread::IsCurrent() {
    return Runtime::Exists() && Runtime::Current().IsMainThread();
}

std::size_t MainThread::PendingCount() {
    auto& queue = Queue();
    std::lock_guard lock(queue.mutex);
    // Timed actions still waiting in later are not counted.
    return queue.posted.size();
}

void MainThread::PostAfter(double seconds, std::function<void()> action) {
    Queue().later.push_back({Time::realtimeSinceStartupAsDouble() + seconds, std::move(action)});
}

void MainThread::RunPosted() {
    auto& queue = Queue();
    // Looked at once per call, so an action that calls PostAfter with 0 seconds is run by the next
    // RunPosted, not this one.
    if (!queue.later.empty()) {
        const double now = Time::realtimeSinceStartupAsDouble();
        std::vector<MainThreadQueue::Later> waiting;
        std::lock_guard lock(queue.mutex);
        for (auto& l : queue.later)
            if (l.due <= now)
                queue.posted.push_back(std::move(l.action));
            else
                waiting.push_back(std::move(l));
        queue.later = std::move(waiting);
    }
    for (;;) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(queue.mutex);
            // Swapping under the lock and running outside it lets an action call Post without
            // deadlock; what it posts becomes the next batch.
            batch.swap(queue.posted);
        }
        if (batch.empty()) return;
        for (auto& action : batch) {
            try {
                action();
            } catch (const std::exception& e) {
                Log::Exception(std::string("Posted action: ") + e.what());
            }
        }
    }
}

}  // namespace engine
