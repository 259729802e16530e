/*
 * Runs jobs on the current runtime's worker threads and records how the tracked ones ended. Run
 * wraps the work in a job that closes with Task::Finish, which stores the outcome and runs the
 * continuation on the same worker; Post queues the bare job. Each Task has its own mutex, apart
 * from the pool's, and neither is held while a job or continuation runs.
 */
#include "engine/core/TaskPool.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Task::Status Task::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string Task::errorText() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// The status check and the store share one lock with Finish, so a continuation is neither lost nor
// run twice when the task ends meanwhile. There is one slot: a second call on a running task
// replaces the first.
void Task::ContinueWith(std::function<void(const Task&)> continuation) {
    {
        std::lock_guard lock(mutex_);
        if (status_ == Status::Running) {
            continuation_ = std::move(continuation);
            return;
        }
    }
    continuation(*this);
}

void Task::Wait() const {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return status_ != Status::Running; });
}

void Task::Finish(Status status, std::string error) {
    std::function<void(const Task&)> continuation;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        error_ = std::move(error);
        // Taken out to run after the lock is released, since a continuation that calls status() or
        // errorText() would otherwise deadlock on the same mutex.
        continuation = std::move(continuation_);
    }
    if (continuation) {
        try {
            continuation(*this);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Task continuation: ") + e.what());
        }
    }
    cv_.notify_all();
}

namespace {
thread_local bool tOnWorker = false;

// The runtime's worker threads. A worker is woken only when one sleeps, and a waiter for the idle
// pool only when one waits.
class Pool : public Facility {
public:
    Pool() {
        // Between 2 and 8 workers: 16 hardware threads give 8, and an unknown count, reported as
        // 0, gives 2.
        unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
    }
    ~Pool() override { Stop(); }
    void ShutDown() override { Stop(); }

    int size() const { return static_cast<int>(workers_.size()); }

    void Push(std::function<void()> job) {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            // Read under the lock that workers hold while raising sleeping_, so a worker not yet
            // counted will see the new job before it sleeps.
            wake = sleeping_ > 0;
        }
        if (wake) cv_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        ++idleWaiters_;
        // An empty queue isn't enough, as a running job may still push more. A job must not wait
        // here, because it counts in busy_ itself.
        idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
        --idleWaiters_;
    }
    // Jobs already queued still run, since a worker leaves only when the queue is empty. A second
    // call, from the destructor after ShutDown, finds no threads to join.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cv_.notify_all();
        for (auto& w : workers_)
            if (w.joinable()) w.join();
        workers_.clear();
    }

private:
    void Work() {
        tOnWorker = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (jobs_.empty()) {
                if (stopping_) return;
                ++sleeping_;
                cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                --sleeping_;
                continue;
            }
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
            lock.unlock();
            job();
            // Frees what the job captured outside the lock and before busy_ drops, so WaitIdle
            // returns after those captures are released.
            job = nullptr;
            lock.lock();
            --busy_;
            if (idleWaiters_ > 0 && busy_ == 0 && jobs_.empty()) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    int sleeping_ = 0;
    int idleWaiters_ = 0;
    bool stopping_ = false;
};

Pool& ThePool() {
    return Runtime::Current().Get<Pool>();
}
}  // namespace

TaskPtr TaskPool::Run(std::function<void()> work) {
    auto task = std::make_shared<Task>();
    // The job shares ownership of the task, so it can finish even if the caller drops the returned
    // pointer.
    ThePool().Push([task, work = std::move(work)] {
        try {
            work();
            task->Finish(Task::Status::RanToCompletion, {});
        } catch (const std::exception& e) {
            task->Finish(Task::Status::Faulted, e.what());
        } catch (...) {
            task->Finish(Task::Status::Faulted, "unknown exception");
        }
    });
    return task;
}

void TaskPool::Post(std::function<void()> work) {
    ThePool().Push(std::move(work));
}

int TaskPool::workerCount() {
    return ThePool().size();
}

bool TaskPool::onWorker() {
    return tOnWorker;
}

void TaskPool::WaitIdle() {
    ThePool().WaitIdle();
}

void TaskPool::AddTo(Runtime& runtime) {
    runtime.Add<Pool>();
}

}  // namespace engine
