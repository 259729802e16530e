#pragma once
// The frame loop: fixed steps, physics, Update, routines, LateUpdate, tweens and interface, end of frame.
#include <functional>
#include <string>

namespace engine {

enum class LoopPhase {
    FixedStep,   // after the FixedUpdate of each fixed step (physics steps and contact callbacks)
    LateFrame,   // after LateUpdate (tweens, interface)
    EndOfFrame,  // after end-of-frame routines, before destruction and scene loads
};

class Loop {
public:
    // Runs one frame that advanced the real clock by unscaledDelta seconds.
    static void RunFrame(double unscaledDelta);
    // Hooks of engine facilities, run in the order they were added; the key removes them.
    static void AddHook(LoopPhase phase, const std::string& key, std::function<void()> fn);
    static void RemoveHook(const std::string& key);
    // Queues an action for the start of the next frame; safe from any thread.
    static void Post(std::function<void()> action);
    // Runs what Post queued (also called at the start of every frame).
    static void RunPosted();
    static void Reset();
};

}  // namespace engine
