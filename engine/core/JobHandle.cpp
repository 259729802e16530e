/*
 * Waits for jobs and joins them through their shared state; a handle without one counts as
 * complete.
 */
#include "engine/core/JobHandle.h"

#include "engine/core/JobState.h"

namespace engine {

void JobHandle::Complete() const {
    if (state_) state_->Complete();
}

bool JobHandle::IsCompleted() const {
    return !state_ || state_->Done();
}

JobHandle JobHandle::CombineDependencies(const JobHandle& a, const JobHandle& b) {
    // Expects one finish per input; a handle without a job delivers its own at once, so combining
    // two such handles is already complete.
    auto state = std::make_shared<jobs_detail::JobState>(2);
    for (const JobHandle* h : {&a, &b})
        if (h->state_) state->dependencies.push_back(h->state_);
    auto finish = [state] { state->FinishOne(); };
    for (const JobHandle* h : {&a, &b}) {
        if (h->state_)
            h->state_->Then(finish);
        else
            finish();
    }
    return JobHandle(state);
}

}  // namespace engine
