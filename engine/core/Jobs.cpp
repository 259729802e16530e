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
}  // namespace

JobHandle Jobs::ScheduleParallelFor(int count, int batchSize, std::function<void(int)> work,
                                    JobHandle dependsOn) {
    count = std::max(count, 0);
    batchSize = std::max(batchSize, 1);
    int batches = std::max(1, (count + batchSize - 1) / batchSize);
    auto state = std::make_shared<jobs_detail::JobState>(batches);
    bool runHere = InlineJobs().load();
    if (runHere) dependsOn.Complete();
    auto shared = std::make_shared<std::function<void(int)>>(std::move(work));
    auto launch = [state, shared, count, batchSize, batches, runHere] {
        for (int b = 0; b < batches; ++b) {
            int begin = b * batchSize;
            int end = std::min(count, begin + batchSize);
            if (runHere) {
                RunBatch(*shared, begin, end);
                state->FinishOne();
            } else {
                TaskPool::Run([state, shared, begin, end] {
                    RunBatch(*shared, begin, end);
                    state->FinishOne();
                });
            }
        }
    };
    if (dependsOn.state_)
        dependsOn.state_->Then(launch);
    else
        launch();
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
