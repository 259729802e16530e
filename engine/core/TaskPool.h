#pragma once
// Background tasks on a pool of worker threads, with continuations that see how the task ended.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Runtime;

class Task {
public:
    enum class Status { Running, RanToCompletion, Faulted };

    Status status() const;
    bool isCompleted() const { return status() != Status::Running; }
    bool isFaulted() const { return status() == Status::Faulted; }
    // The failure's text for a faulted task.
    std::string errorText() const;
    // Runs on a worker when the task ends (at once on the calling thread if it already has).
    void ContinueWith(std::function<void(const Task&)> continuation);
    // Blocks until the task ends; for tests and shutdown.
    void Wait() const;

private:
    friend class TaskPool;
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    Status status_ = Status::Running;
    std::string error_;
    std::function<void(const Task&)> continuation_;
    void Finish(Status status, std::string error);
};

using TaskPtr = std::shared_ptr<Task>;

class TaskPool {
public:
    static TaskPtr Run(std::function<void()> work);
    // Runs work on a worker with nothing to report back; work must not throw.
    static void Post(std::function<void()> work);
    static int workerCount();
    // Whether the calling thread is one of the pool's workers.
    static bool onWorker();
    // Waits for every queued and running task.
    static void WaitIdle();

    // Adds the worker threads to a runtime; they are joined when it shuts down.
    static void AddTo(Runtime& runtime);
};

}  // namespace engine
