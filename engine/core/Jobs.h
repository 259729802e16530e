#pragma once
// The job system: work split in batches over the task pool's worker threads, or run inline on the
// thread that schedules it. Jobs are scheduled from the main thread.
#include <functional>

#include "engine/core/JobHandle.h"

namespace engine {

class Runtime;

class Jobs {
public:
    // Runs work(i) for every i in [0, count), in batches of batchSize indices, once dependsOn has
    // completed. An exception escaping work is logged and ends that batch only.
    static JobHandle ScheduleParallelFor(int count, int batchSize, std::function<void(int)> work,
                                         JobHandle dependsOn = {});

    // When set, jobs run on the scheduling thread before Schedule returns (off by default).
    static bool runInline();
    static void SetRunInline(bool value);

    static void AddTo(Runtime& runtime);
};

}  // namespace engine
