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
// The runtime's worker threads.
class Pool : public Facility {
public:
    Pool() {
        unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
    }
    ~Pool() override { Stop(); }
    void ShutDown() override { Stop(); }

    void Push(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
    }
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
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                ++busy_;
            }
            job();
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stopping_ = false;
};

Pool& ThePool() {
    return Runtime::Current().Get<Pool>();
}
}  // namespace

TaskPtr TaskPool::Run(std::function<void()> work) {
    auto task = std::make_shared<Task>();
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

void TaskPool::WaitIdle() {
    ThePool().WaitIdle();
}

void TaskPool::AddTo(Runtime& runtime) {
    runtime.Add<Pool>();
}

}  // namespace engine
