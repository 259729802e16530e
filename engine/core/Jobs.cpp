#include "engine/core/Jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/JobState.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TaskPool.h"

namespace engine {
namespace {
struct JobSettings : Facility {
    std::atomic<bool> runInline{false};
};

std::atomic<bool>& InlineJobs() {
    return Runtime::Current().Get<JobSettings>().runInline;
}

void RunBatch(const std::function<void(int)>& work, int begin, int end) {
    try {
        for (int i = begin; i < end; ++i) work(i);
    } catch (const std::exception& e) {
        Log::Exception(std::string("Job: ") + e.what());
    } catch (...) {
        Log::Exception("Job: unknown exception");
    }
}

// Hands a job whose dependencies are done to the workers. One runner starts it (the launching
// thread itself when it is a worker: it has just finished the job's last dependency); a runner that
// sees more batches left than it should run alone wakes one more worker, so a small job costs one
// wake at most and a large one spreads over the pool.
void Launch(const std::shared_ptr<jobs_detail::JobState>& state) {
    state->runners.store(1, std::memory_order_relaxed);
    if (TaskPool::onWorker())
        state->RunBatches();
    else
        TaskPool::Post([state] { state->RunBatches(); });
}
}  // namespace

namespace jobs_detail {

void JobState::RunBatches() {
    for (;;) {
        const int b = nextBatch.fetch_add(1, std::memory_order_relaxed);
        if (b >= batches) return;
        if (batches - b - 1 >= kBatchesPerRunner && runners.load(std::memory_order_relaxed) < maxRunners &&
            runners.fetch_add(1, std::memory_order_relaxed) < maxRunners)
            TaskPool::Post([self = shared_from_this()] { self->RunBatches(); });
        const int begin = b * batchSize;
        RunBatch(work, begin, std::min(count, begin + batchSize));
        FinishOne();
    }
}

void JobState::Complete() {
    for (const auto& weak : dependencies)
        if (auto dependency = weak.lock()) dependency->Complete();
    if (work) RunBatches();
    Wait();
}

}  // namespace jobs_detail

JobHandle Jobs::ScheduleParallelFor(int count, int batchSize, std::function<void(int)> work,
                                    JobHandle dependsOn) {
    count = std::max(count, 0);
    batchSize = std::max(batchSize, 1);
    const int batches = std::max(1, (count + batchSize - 1) / batchSize);
    auto state = std::make_shared<jobs_detail::JobState>(batches);
    state->work = std::move(work);
    state->count = count;
    state->batchSize = batchSize;
    state->batches = batches;
    if (InlineJobs().load()) {
        dependsOn.Complete();
        state->RunBatches();
        return JobHandle(state);
    }
    state->maxRunners = TaskPool::workerCount();
    if (dependsOn.state_) {
        state->dependencies.push_back(dependsOn.state_);
        dependsOn.state_->Then([state] { Launch(state); });
    } else {
        Launch(state);
    }
    return JobHandle(state);
}

bool Jobs::runInline() {
    return InlineJobs().load();
}

void Jobs::SetRunInline(bool value) {
    InlineJobs().store(value);
}

void Jobs::AddTo(Runtime& runtime) {
    runtime.Add<JobSettings>();
}

}  // namespace engine
