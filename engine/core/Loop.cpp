/*
 * Drives one frame in a fixed order: the clock, posted actions, pending starts, fixed steps,
 * Update, routines, LateUpdate, the later runtime steps, and last destruction, scene changes and
 * compaction.
 */
#include "engine/core/Loop.h"

#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Loop::RunFrame(double unscaledDelta) {
    Runtime& runtime = Runtime::Current();
    Time::BeginFrame(unscaledDelta);
    MainThread::RunPosted();
    World::RunPendingStarts();
    // The clock decides how many fixed steps a frame gets, so the body may run several times or
    // not at all.
    while (Time::TakeFixedStep()) {
        World::ForEachWith(kFixedUpdateCallback, [](Component& c) {
            World::SafeCall(c, "FixedUpdate", [&c] { c.FixedUpdate(); });
        });
        runtime.RunSteps(LoopPhase::FixedStep);
    }
    Time::EndFixedSteps();
    // Run again so that what the fixed steps created is started before this frame's Update.
    World::RunPendingStarts();
    World::ForEachWith(kUpdateCallback,
                       [](Component& c) { World::SafeCall(c, "Update", [&c] { c.Update(); }); });
    RoutineScheduler::Tick(detail::WaitPhase::Update);
    World::ForEachWith(kLateUpdateCallback,
                       [](Component& c) { World::SafeCall(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
    runtime.RunSteps(LoopPhase::LateFrame);
    RoutineScheduler::Tick(detail::WaitPhase::EndOfFrame);
    runtime.RunSteps(LoopPhase::EndOfFrame);
    World::ProcessDestroyQueue();
    SceneManager::ProcessPending();
    World::Compact();
}

}  // namespace engine
