/*
 * Checks the sizes up front, then gives the job system one work item per command. Each item clears
 * its own slice of results, prepares a query, casts it through PhysicsWorld::CastAll and copies
 * back what fits. The handle is registered with PhysicsWorld before the caller gets it, so that a
 * change to a world can wait for the batch.
 */
#include "engine/physics/RaycastCommand.h"

#include <stdexcept>

#include "engine/core/Jobs.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

JobHandle RaycastCommand::ScheduleBatch(std::span<const RaycastCommand> commands,
                                        std::span<RaycastHit> results, int minCommandsPerJob, int maxHits,
                                        JobHandle dependsOn) {
    if (maxHits < 1) throw std::invalid_argument("RaycastCommand.ScheduleBatch: maxHits must be at least 1");
    if (results.size() < commands.size() * static_cast<size_t>(maxHits))
        throw std::invalid_argument(
            "RaycastCommand.ScheduleBatch: results has " + std::to_string(results.size()) + " slots for " +
            std::to_string(commands.size()) + " commands of " + std::to_string(maxHits) + " hits");
    auto work = [commands, results, maxHits](int i) {
        const RaycastCommand& c = commands[static_cast<size_t>(i)];
        // With maxHits 4, command 2 owns slots 8 to 11, so items running in parallel never write
        // the same slot.
        std::span<RaycastHit> out = results.subspan(static_cast<size_t>(i) * static_cast<size_t>(maxHits),
                                                    static_cast<size_t>(maxHits));
        // Cleared first, so a ray that cannot be prepared or has few hits leaves null colliders.
        std::fill(out.begin(), out.end(), RaycastHit{});
        physics_detail::RayQuery q;
        if (!physics_detail::PrepareCommandRay(c.from, c.direction, c.distance, c.layerMask,
                                               c.queryTriggerInteraction, maxHits > 1, q))
            return;
        std::vector<RaycastHit> hits;
        PhysicsWorld::CastAll(q, hits);
        std::copy_n(hits.begin(), std::min(hits.size(), out.size()), out.begin());
    };
    JobHandle handle =
        Jobs::ScheduleParallelFor(static_cast<int>(commands.size()), minCommandsPerJob, work, dependsOn);
    PhysicsWorld::TrackQuery(handle);
    return handle;
}

}  // namespace engine
