#pragma once
// One ray of a batched raycast: many rays cast together by the job system.
#include <span>

#include "engine/core/JobHandle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {

struct RaycastCommand {
    Vector3 from;
    Vector3 direction;
    float distance = Physics::Infinity;
    LayerMask layerMask = Physics::DefaultRaycastLayers;
    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal;

    // Casts every command into results: command i writes results[i * maxHits] onward, the nearest
    // hits first, and slots without a hit get a null collider. Each command gives what
    // Physics::Raycast (maxHits 1) or Physics::RaycastAll would. Commands and results are read and
    // written when the job runs: keep both alive and untouched until the handle completes. Physics
    // changes (steps, new or moved colliders, settings) first wait for running batches.
    // Throws std::invalid_argument when maxHits < 1 or results has fewer than commands * maxHits slots.
    static JobHandle ScheduleBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results,
                                   int minCommandsPerJob, int maxHits = 1, JobHandle dependsOn = {});
};

}  // namespace engine
