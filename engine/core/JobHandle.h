#pragma once
// A scheduled job (see Jobs): wait for it with Complete before reading what it writes.
#include <memory>

namespace engine {

namespace jobs_detail {
struct JobState;
}

class JobHandle {
public:
    // A handle of no job: already complete.
    JobHandle() = default;

    // Blocks until the job (and what it depends on) has run.
    void Complete() const;
    bool IsCompleted() const;
    // A handle that completes when both have.
    static JobHandle CombineDependencies(const JobHandle& a, const JobHandle& b);

private:
    friend class Jobs;
    explicit JobHandle(std::shared_ptr<jobs_detail::JobState> state) : state_(std::move(state)) {}
    std::shared_ptr<jobs_detail::JobState> state_;
};

}  // namespace engine
