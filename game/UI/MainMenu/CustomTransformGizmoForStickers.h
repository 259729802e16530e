#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

// The handles with which the player moves, turns and scales the sticker being edited: a move handle
// that slides the gizmo over the car body, a rotate handle that spins it about its forward axis (into
// the surface) and a scale handle that stretches it, with a bar from a pivot to the handle. It knows
// nothing of stickers: it reports its new position, rotation or scale, and the editor applies them.
// While a handle is dragged the garage's orbit camera is off.
class CustomTransformGizmoForStickers : public engine::Component {
public:
    enum class ActiveGizmo : int { None = 0, Move = 1, Rotate = 2, Scale = 3 };

    // Handle rays reach this far (metres).
    static constexpr float kRayLength = 100;

    // Authored.
    engine::Ref<engine::Collider> moveHandleCollider;
    engine::Ref<engine::Transform> moveHandleTransform;
    engine::Ref<engine::Collider> rotateHandleCollider;
    engine::Ref<engine::Transform> rotateHandleTransform;
    engine::Ref<engine::Transform> rotateAxisPivotTransform;
    engine::Ref<engine::Collider> scaleHandleCollider;
    engine::Ref<engine::Transform> scaleHandleTransform;
    engine::Ref<engine::Transform> scaleAxisPivotTransform;
    // The layer of the three handle colliders.
    engine::LayerMask customTransformGizmoLayer;

    // The scale reported to the editor.
    engine::Vector3 scale = engine::Vector3::one();
    engine::Vector3 scaleWhenClickDown = engine::Vector3::one();
    // The scale handle's rest place.
    engine::Vector3 localPositionOfScaleHandleTransform;
    ActiveGizmo activeGizmo = ActiveGizmo::None;
    // The grabbed handle's screen place minus the pointer's at the grab.
    engine::Vector2 positionOffsetToHandle;

    engine::Event<engine::Vector3> onUpdatePosition;
    engine::Event<engine::Quaternion> onUpdateRotation;
    engine::Event<engine::Vector3> onUpdateScale;

    void SetScale(float x, float y, float z) { scale = {x, y, z}; }
    void SetScale(engine::Vector3 value) { scale = value; }

    // The three phases of a drag, run by the gizmo's own frame step.
    void OnGizmoDown(ActiveGizmo handle);
    void OnGizmoUpdate(ActiveGizmo handle);
    void OnGizmoUp(ActiveGizmo handle);
    // Points the scale bar at the scale handle and stretches it to reach it.
    void AdjustScaleAxisObject();

    // Whether the pointer is on an element of the interface: such a press is the interface's, not a
    // touch on the car or on a handle behind it.
    static bool PointerOverInterface();

    void Start() override;
    void Update() override;

private:
    // The handle whose screen place the drag keeps under the pointer.
    engine::Transform* ReferenceHandle(ActiveGizmo handle) const;
    // The grabbed handle's depth in front of the main camera.
    float HandleDepth(ActiveGizmo handle) const;
};
