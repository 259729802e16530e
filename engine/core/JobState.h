#pragma once
// Inside the job system: a job's batches, which any thread may claim once what the job depends on
// is done, how many are left to finish, and what waits for it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::jobs_detail {

struct JobState : std::enable_shared_from_this<JobState> {
    // A job that is done once `finishes` calls of FinishOne have come.
    explicit JobState(int finishes) : remaining(finishes) {}

    bool Done() {
        std::lock_guard lock(mutex);
        return remaining == 0;
    }
    void Wait() {
        std::unique_lock lock(mutex);
        ++waiting;
        done.wait(lock, [this] { return remaining == 0; });
        --waiting;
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
        bool wake;
        {
            std::lock_guard lock(mutex);
            if (--remaining > 0) return;
            next.swap(continuations);
            wake = waiting > 0;
        }
        if (wake) done.notify_all();
        for (auto& f : next) f();
    }

    // Runs batches nobody has claimed yet, on the calling thread, until none is left to claim; call
    // it only once the dependencies are done.
    void RunBatches();
    // Completes the dependencies (taking part in their batches), then takes part in this job's
    // batches and waits for the ones other threads run.
    void Complete();

    std::mutex mutex;
    std::condition_variable done;
    int remaining;
    int waiting = 0;
    std::vector<std::function<void()>> continuations;

    // The work of a parallel-for, set before the job is shared and never changed.
    std::function<void(int)> work;
    int count = 0;
    int batchSize = 1;
    int batches = 0;
    std::atomic<int> nextBatch{0};
    // Runners on the workers that take part in the batches, and how many may (none for a job run
    // inline): a runner that leaves at least kBatchesPerRunner batches unclaimed behind the one it
    // claims calls another.
    std::atomic<int> runners{0};
    int maxRunners = 0;
    static constexpr int kBatchesPerRunner = 2;
    std::vector<std::weak_ptr<JobState>> dependencies;
};

}  // namespace engine::jobs_detail
