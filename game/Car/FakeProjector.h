#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JobHandle.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

// A projector without a projector: a flat mesh (a shadow or a mark under a car) whose vertices are
// dropped each frame onto whatever lies below them, so that its texture follows the ground. One ray
// per vertex goes down the object's own down axis, as far as the object's y scale, from the vertex's
// pivot; a hit puts the vertex there, lifted by raycastHitExtra. The rays are cast in batches on the
// job system (scheduled in the frame update, collected in the late update of the same frame), or one
// by one when jobs are off.
class FakeProjector : public engine::Component {
public:
    // Where a vertex goes when its ray hits nothing: down by the y scale, or stays at its pivot.
    enum class LeanType : int { Bottom = 0, Top = 1 };

    int xVertexCount = 3;
    int yVertexCount = 3;
    // Writes the mesh only when a vertex moved.
    bool detectVertexChanges = false;
    LeanType leanWhenRaycastNoCollision = LeanType::Bottom;
    float raycastHitExtra = 0.05f;
    // The ray origins in the object's space, one per mesh vertex and in the mesh's vertex order.
    std::vector<engine::Vector3> raycastPivotPointsLocal;
    engine::LayerMask layerMaskForRaycast = engine::Physics::AllLayers;
    engine::Ref<engine::MeshFilter> meshFilter;
    std::shared_ptr<engine::Material> material;
    bool useJobs = true;

    // The mesh this projector writes: its own copy, taken when it starts.
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Copies of the transform taken when the jobs are scheduled.
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
        engine::Vector3 down;
    };
    static engine::Vector3 ToWorld(const Pose& pose, engine::Vector3 p);
    static engine::Vector3 ToLocal(const Pose& pose, engine::Vector3 q);
    void ScheduleJobs();
    void CastOnMainThread();
    bool WriteNeeded(const std::vector<engine::Vector3>& vertices) const;

    engine::Ref<engine::Transform> mTransform;
    std::shared_ptr<engine::Mesh> mesh_;
    bool ready_ = false;
    bool destroyed = false;
    engine::RaycastHit raycastHitForNonJob;
    std::vector<engine::Vector3> finalMeshVerticesLocalForNonJob;
    std::vector<engine::Vector3> raycastPivotPointsNativeArrayForJob;
    std::vector<engine::RaycastCommand> raycastCommands;
    std::vector<engine::RaycastHit> raycastHits;
    std::vector<engine::Vector3> verticesNativeArray;
    std::vector<std::uint8_t> castings;
    engine::JobHandle calculateHitPointsJobHandle;
    bool scheduled_ = false;
    Pose pose_;

    // Shared by every projector, on the main thread only: the job results handed to the meshes.
    static inline engine::RuntimeLocal<std::vector<engine::Vector3>> cachedArray;
};
