/*
 * Drapes a mesh over the ground by casting a ray down from each pivot point and moving the vertex
 * of the same index to where it ends. Start checks the setup and sizes the buffers. After that,
 * Update either casts on the main thread and writes at once, or queues jobs whose result
 * LateUpdate collects and writes. The job arrays are touched from the main thread only after the
 * job handle has completed.
 */
#include "Car/FakeProjector.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Jobs.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace {
constexpr int kBatch = 32;
// A squared distance: it stands for a move of 0.00001 units in the mesh's local space.
constexpr float kMovedSquared = 1e-10f;

engine::Vector3 Divide(engine::Vector3 a, engine::Vector3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
}  // namespace

// Scales, then rotates, then moves. Unrotated at (0, 10, 0) with scale (2, 5, 2), the pivot (0.5,
// 0, 0.5) lies at (1, 10, 1).
engine::Vector3 FakeProjector::ToWorld(const Pose& pose, engine::Vector3 p) {
    return pose.position + pose.rotation * engine::Vector3::Scale(pose.scale, p);
}

// Undoes ToWorld in reverse order. In the same pose, a ground point at (1, 6, 1) becomes (0.5,
// -0.8, 0.5).
engine::Vector3 FakeProjector::ToLocal(const Pose& pose, engine::Vector3 q) {
    return Divide(engine::Quaternion::Inverse(pose.rotation) * (q - pose.position), pose.scale);
}

void FakeProjector::Awake() {
    mTransform = &transform();
}

// A failed check disables the component and leaves ready_ false, so that Update and LateUpdate do
// nothing even if it is enabled again.
void FakeProjector::Start() {
    const std::string where = "FakeProjector on " + gameObject().name() + ": ";
    if (!meshFilter || !meshFilter->sharedMesh()) {
        engine::Log::Error(where + "no mesh to project");
        SetEnabled(false);
        return;
    }
    if (raycastPivotPointsLocal.empty()) {
        engine::Log::Error(where + "no pivot points");
        SetEnabled(false);
        return;
    }
    // Pivot i drives vertex i, so the mesh needs at least one vertex per pivot; surplus vertices
    // are not computed here.
    if (meshFilter->sharedMesh()->vertexCount() < static_cast<int>(raycastPivotPointsLocal.size())) {
        engine::Log::Error(where + "the mesh has " + std::to_string(meshFilter->sharedMesh()->vertexCount()) +
                           " vertices for " + std::to_string(raycastPivotPointsLocal.size()) +
                           " pivot points");
        SetEnabled(false);
        return;
    }
    mesh_ = meshFilter->mesh();
    if (auto* renderer = meshFilter->GetComponent<engine::Renderer>(); renderer && material)
        renderer->SetSharedMaterial(material);
    const size_t n = raycastPivotPointsLocal.size();
    finalMeshVerticesLocalForNonJob.assign(n, engine::Vector3::zero());
    // The jobs read this copy, while the main-thread path reads the authored list.
    raycastPivotPointsNativeArrayForJob = raycastPivotPointsLocal;
    // Sized only when jobs are on at this moment. If they are switched on later, Update finds no
    // commands and keeps casting on the main thread.
    if (useJobs) {
        raycastCommands.assign(n, engine::RaycastCommand{});
        raycastHits.assign(n, engine::RaycastHit{});
        verticesNativeArray.assign(n, engine::Vector3::zero());
        castings.assign(n, 0);
    }
    ready_ = true;
}

void FakeProjector::Update() {
    if (destroyed || !ready_) return;
    // A job left over from a frame whose late update did not run is finished before its arrays are
    // used again.
    calculateHitPointsJobHandle.Complete();
    scheduled_ = false;
    if (useJobs && !raycastCommands.empty())
        ScheduleJobs();
    else
        CastOnMainThread();
}

// Queues three steps, each waiting for the one before: build the rays, cast them, turn the hits
// into local vertices.
void FakeProjector::ScheduleJobs() {
    const engine::Transform& t = *mTransform;
    pose_ = {t.position(), t.rotation(), t.localScale(), t.rotation() * engine::Vector3::down()};
    const int n = static_cast<int>(raycastPivotPointsNativeArrayForJob.size());
    // The jobs capture these copies by value, so they read neither the transform nor this
    // component's settings while the frame goes on.
    const Pose pose = pose_;
    const engine::LayerMask mask = layerMaskForRaycast;
    const float extra = raycastHitExtra;
    const LeanType lean = leanWhenRaycastNoCollision;
    // Raw pointers into the vectors: none of these may be resized or cleared until the handle has
    // completed.
    const engine::Vector3* pivots = raycastPivotPointsNativeArrayForJob.data();
    engine::RaycastCommand* commands = raycastCommands.data();
    engine::RaycastHit* hits = raycastHits.data();
    engine::Vector3* vertices = verticesNativeArray.data();
    std::uint8_t* cast = castings.data();
    try {
        // The ray of a pivot: down the object's axis, as far as its y scale (none when that is not
        // a length).
        auto prepare = engine::Jobs::ScheduleParallelFor(n, kBatch, [=](int i) {
            engine::RaycastCommand& c = commands[i];
            c.from = ToWorld(pose, pivots[i]);
            c.direction = pose.down.normalized() * pose.scale.y;
            c.distance = pose.scale.y > 0 ? pose.scale.y : 0;
            c.layerMask = mask;
        });
        auto raycasts = engine::RaycastCommand::ScheduleBatch(
            std::span<const engine::RaycastCommand>(commands, static_cast<size_t>(n)),
            std::span<engine::RaycastHit>(hits, static_cast<size_t>(n)), kBatch, 1, prepare);
        calculateHitPointsJobHandle = engine::Jobs::ScheduleParallelFor(
            n, kBatch,
            [=](int i) {
                // Our raycast says whether it hit: a hit at the world's origin is a hit.
                const engine::RaycastHit& hit = hits[i];
                engine::Vector3 world;
                if (hit.collider) {
                    // Lifts the vertex off the surface against the ray: with a ray straight down,
                    // ground at height 0 and an extra of 0.02, it ends at 0.02.
                    world = hit.point - pose.down * extra;
                    cast[i] = 1;
                } else {
                    // On a miss the vertex stays at its pivot, or drops to the far end of the ray
                    // when leaning to the bottom.
                    world = ToWorld(pose, pivots[i]);
                    if (lean == LeanType::Bottom) world += pose.down * pose.scale.y;
                    cast[i] = 0;
                }
                vertices[i] = ToLocal(pose, world);
            },
            raycasts);
        // Set only once the whole chain is queued. If scheduling throws, it stays false and
        // LateUpdate leaves the mesh in its last shape.
        scheduled_ = true;
    } catch (const std::exception& e) {
        calculateHitPointsJobHandle = {};
    }
}

// Does the same work as the three jobs in one loop and writes the mesh within Update, so
// LateUpdate has nothing to collect.
void FakeProjector::CastOnMainThread() {
    const engine::Transform& t = *mTransform;
    const float reach = t.localScale().y;
    const engine::Vector3 down = t.rotation() * engine::Vector3::down();
    const engine::Vector3 up = t.up();
    for (size_t i = 0; i < raycastPivotPointsLocal.size(); ++i) {
        const engine::Vector3 origin = t.TransformPoint(raycastPivotPointsLocal[i]);
        engine::Vector3 world;
        // The reach is the object's local y scale; at zero or below no ray is cast, and the pivot
        // is treated as a miss.
        if (reach > 0 &&
            engine::Physics::Raycast(origin, down, raycastHitForNonJob, reach, layerMaskForRaycast)) {
            world = raycastHitForNonJob.point + up * raycastHitExtra;
        } else {
            world = origin;
            if (leanWhenRaycastNoCollision == LeanType::Bottom) world += down * reach;
        }
        finalMeshVerticesLocalForNonJob[i] = t.InverseTransformPoint(world);
    }
    if (WriteNeeded(finalMeshVerticesLocalForNonJob)) mesh_->MoveVertices(finalMeshVerticesLocalForNonJob);
}

// Waits here rather than in Update, which gives the jobs the time between the two calls to run.
void FakeProjector::LateUpdate() {
    if (destroyed || !ready_ || !useJobs || !scheduled_) return;
    calculateHitPointsJobHandle.Complete();
    scheduled_ = false;
    if (verticesNativeArray.empty() || !WriteNeeded(verticesNativeArray)) return;
    cachedArray.get().resize(verticesNativeArray.size());
    std::copy(verticesNativeArray.begin(), verticesNativeArray.end(), cachedArray.get().begin());
    mesh_->MoveVertices(cachedArray.get());
}

// Compares with the vertices now in the mesh and stops at the first that moved far enough. With
// detection off, any non-empty result is written.
bool FakeProjector::WriteNeeded(const std::vector<engine::Vector3>& vertices) const {
    if (vertices.empty()) return false;
    if (!detectVertexChanges) return true;
    const auto& current = mesh_->vertices();
    for (size_t i = 0; i < vertices.size() && i < current.size(); ++i)
        if ((vertices[i] - current[i]).sqrMagnitude() >= kMovedSquared) return true;
    return false;
}

// Finishes the pending job and drops its result, so nothing is written to the mesh after
// disabling.
void FakeProjector::OnDisable() {
    calculateHitPointsJobHandle.Complete();
    scheduled_ = false;
}

void FakeProjector::OnDestroy() {
    destroyed = true;
    // Must precede the clearing below, because a running job still holds pointers into these
    // arrays.
    calculateHitPointsJobHandle.Complete();
    mesh_.reset();
    raycastPivotPointsNativeArrayForJob.clear();
    raycastCommands.clear();
    raycastHits.clear();
    verticesNativeArray.clear();
    castings.clear();
}
