#pragma once
// The frame loop: posted work, fixed steps (FixedUpdate, then the physics), Update, routines,
// LateUpdate, the late-frame steps (tweens, sound), end-of-frame routines, destruction and scene
// loads. The facilities each phase runs are listed where the engine's runtime is put together.
#include <string>

namespace engine {

enum class LoopPhase {
    FixedStep,   // after the FixedUpdate of each fixed step (physics steps and contact callbacks)
    LateFrame,   // after LateUpdate (tweens, sound, services' answers)
    EndOfFrame,  // after end-of-frame routines, before destruction and scene loads
};

class Loop {
public:
    // Runs one frame of the current runtime that advanced the real clock by unscaledDelta seconds.
    static void RunFrame(double unscaledDelta);
};

}  // namespace engine
