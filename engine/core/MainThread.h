#pragma once
// The one queue of work for the main thread. Whatever a worker thread hands back (an HTTP result,
// the end of a background task, a service's answer) is posted here and runs at the start of the
// next frame, in the order posted.
#include <cstddef>
#include <functional>

namespace engine {

class Runtime;

class MainThread {
public:
    // Queues an action for the start of the next frame; safe from any thread. Without a runtime
    // the action is dropped with a warning.
    static void Post(std::function<void()> action);
    // Queues an action for the first frame start at least `seconds` of real time (the manual clock
    // in tests) from now; main thread only.
    static void PostAfter(double seconds, std::function<void()> action);
    // Whether the calling thread is the one that made the runtime (and runs its frames).
    static bool IsCurrent();
    // Actions waiting for the next frame.
    static std::size_t PendingCount();
    // Runs what was posted, also what those actions post meanwhile; the frame loop calls it first.
    static void RunPosted();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine
