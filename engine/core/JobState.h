#pragma once
// Inside the job system: how many batches of a job are left, and what waits for it.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine::jobs_detail {

struct JobState {
    explicit JobState(int batches) : remaining(batches) {}

    bool Done() {
        std::lock_guard lock(mutex);
        return remaining == 0;
    }
    void Wait() {
        std::unique_lock lock(mutex);
        done.wait(lock, [this] { return remaining == 0; });
    }
    // Runs next once the job is done (at once when it is).
    void Then(std::function<void()> next) {
        {
            std::lock_guard lock(mutex);
            if (remaining > 0) {
                continuations.push_back(std::move(next));
                return;
            }
        }
        next();
    }
    void FinishOne() {
        std::vector<std::function<void()>> next;
        {
            std::lock_guard lock(mutex);
            if (--remaining > 0) return;
            next.swap(continuations);
        }
        done.notify_all();
        for (auto& f : next) f();
    }

    std::mutex mutex;
    std::condition_variable done;
    int remaining;
    std::vector<std::function<void()>> continuations;
};

}  // namespace engine::jobs_detail
