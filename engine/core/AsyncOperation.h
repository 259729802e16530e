#pragma once
// A long-running operation that routines can wait on (scene loads, unloads, asset unloads).
#include <memory>

#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    // Raised once when the operation completes.
    Event<AsyncOperation&> completed;

    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        completed.Invoke(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// An operation that is already finished.
inline AsyncOperationPtr CompletedOperation() {
    auto op = std::make_shared<AsyncOperation>();
    op->Complete();
    return op;
}

}  // namespace engine
