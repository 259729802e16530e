/*
 * Turns pointer drags on three handles into position, rotation and scale events. Update casts a
 * ray on a fresh press, records which handle was hit and then feeds that handle to OnGizmoUpdate
 * on every later frame until release. The state taken at the grab (activeGizmo, the screen offset
 * and the starting scale) stays fixed for the whole drag. The orbit camera is switched off at the
 * grab and on again at the release.
 */
#include "UI/MainMenu/CustomTransformGizmoForStickers.h"

#include <cmath>

#include "MainMenu/GarageOrbitCamera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/kits/Paintable.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/GraphicRaycaster.h"

namespace {
using engine::Vector2;
using engine::Vector3;
using Pointer = engine::input::Pointer;

constexpr float kRadiansToDegrees = 57.29578f;

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

void CustomTransformGizmoForStickers::Start() {
    // The rest place must be recorded before any drag moves the handle: scaling measures from it,
    // and release returns to it.
    if (scaleHandleTransform) localPositionOfScaleHandleTransform = scaleHandleTransform->localPosition();
    gameObject().SetActive(false);
}

void CustomTransformGizmoForStickers::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (Pointer::held()) {
        // An active drag is tested before a new press, so it keeps its handle even when the
        // pointer slides off the collider.
        if (activeGizmo != ActiveGizmo::None) {
            OnGizmoUpdate(activeGizmo);
        } else if (Pointer::down() && camera && !PointerOverInterface()) {
            const engine::Ray ray =
                camera->ScreenPointToRay({Pointer::position().x, Pointer::position().y, 0});
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength,
                                         customTransformGizmoLayer)) {
                ActiveGizmo grabbed = ActiveGizmo::None;
                if (hit.collider == moveHandleCollider.get())
                    grabbed = ActiveGizmo::Move;
                else if (hit.collider == rotateHandleCollider.get())
                    grabbed = ActiveGizmo::Rotate;
                else if (hit.collider == scaleHandleCollider.get())
                    grabbed = ActiveGizmo::Scale;
                // Each frame adds the handle's total travel to this starting scale, so repeated
                // updates do not pile up.
                if (grabbed == ActiveGizmo::Scale) scaleWhenClickDown = scale;
                if (engine::Transform* reference =
                        grabbed == ActiveGizmo::None ? nullptr : ReferenceHandle(grabbed)) {
                    // Keeps the handle from jumping to the pointer. With the handle at (410, 300)
                    // and the pointer at (400, 305) the offset is (10, -5); a pointer at (450,
                    // 305) then puts the handle at (460, 300).
                    positionOffsetToHandle =
                        Flat(camera->WorldToScreenPoint(reference->position())) - Pointer::position();
                    activeGizmo = grabbed;
                    OnGizmoDown(grabbed);
                }
            }
        }
    }
    if (!Pointer::held() && activeGizmo != ActiveGizmo::None) {
        OnGizmoUp(activeGizmo);
        activeGizmo = ActiveGizmo::None;
    }
}

bool CustomTransformGizmoForStickers::PointerOverInterface() {
    return !engine::ui::GraphicRaycaster::RaycastAll(Pointer::position()).empty();
}

engine::Transform* CustomTransformGizmoForStickers::ReferenceHandle(ActiveGizmo handle) const {
    // A move grab receives the rotate handle too, so it starts only if that reference is set; its
    // drag works from the raw pointer position.
    return handle == ActiveGizmo::Scale ? scaleHandleTransform.get() : rotateHandleTransform.get();
}

float CustomTransformGizmoForStickers::HandleDepth(ActiveGizmo handle) const {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* reference = ReferenceHandle(handle);
    if (!camera || !reference) return 0;
    return camera->WorldToScreenPoint(reference->position()).z;
}

void CustomTransformGizmoForStickers::OnGizmoDown(ActiveGizmo) {
    if (GarageOrbitCamera* orbit = GarageOrbitCamera::Instance()) orbit->SetEnabled(false);
}

void CustomTransformGizmoForStickers::OnGizmoUpdate(ActiveGizmo handle) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const Vector2 p = Pointer::position() + positionOffsetToHandle;
    engine::Transform& self = transform();
    switch (handle) {
        case ActiveGizmo::Scale: {
            if (!scaleHandleTransform) return;
            // A screen point needs a depth to become a world point; using the handle's current
            // depth keeps it at the same distance in front of the camera.
            scaleHandleTransform->SetPosition(camera->ScreenToWorldPoint({p.x, p.y, HandleDepth(handle)}));
            Vector3 l = scaleHandleTransform->localPosition();
            // Holds the handle in the gizmo's local y-z plane, the plane in which the scale is
            // measured.
            l.x = 0;
            scaleHandleTransform->SetLocalPosition(l);
            const Vector3 r = localPositionOfScaleHandleTransform;
            // Local z travel feeds scale x, and local y travel feeds scale y. From scale (1, 1, 1)
            // and rest (0, 1, 1), a handle at (0, 1.2, 1.5) gives (1.5, 1.2, 1).
            scale = {scaleWhenClickDown.x + (l.z - r.z), scaleWhenClickDown.y + (l.y - r.y),
                     scaleWhenClickDown.z};
            onUpdateScale.Invoke(scale);
            AdjustScaleAxisObject();
            break;
        }
        case ActiveGizmo::Rotate: {
            const Vector2 d = p - Flat(camera->WorldToScreenPoint(self.position()));
            // The angle is 0 with the handle straight above the gizmo's centre on screen, 90 to
            // its left and -90 to its right. Too short an offset has no direction and counts as 0.
            const float angle =
                std::sqrt(d.x * d.x + d.y * d.y) < 0.00001f ? 0 : std::atan2(-d.x, d.y) * kRadiansToDegrees;
            const Vector3 euler = self.eulerAngles();
            self.SetEulerAngles({euler.x, euler.y, angle});
            onUpdateRotation.Invoke(self.rotation());
            break;
        }
        case ActiveGizmo::Move: {
            const engine::Ray ray =
                camera->ScreenPointToRay({Pointer::position().x, Pointer::position().y, 0});
            engine::RaycastHit hit;
            // The inverted mask skips the handle layer; otherwise the ray could stop at the handle
            // under the pointer and not reach the car.
            if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength,
                                          ~customTransformGizmoLayer.value))
                return;
            if (!hit.collider || !hit.collider->gameObject().GetComponent<engine::kits::Paintable>()) return;
            // Read before the rotation is replaced: LookRotation aims forward into the surface but
            // picks its own roll, so the player's spin is put back afterwards.
            const float spin = self.localEulerAngles().z;
            self.SetPosition(hit.point);
            self.SetRotation(engine::Quaternion::LookRotation(-hit.normal, camera->transform().up()));
            Vector3 euler = self.localEulerAngles();
            euler.z = spin;
            self.SetLocalEulerAngles(euler);
            onUpdatePosition.Invoke(self.position());
            // Sliding over a curved body also turns the gizmo with the surface normal, so a move
            // reports rotation as well.
            onUpdateRotation.Invoke(self.rotation());
            break;
        }
        case ActiveGizmo::None:
            break;
    }
}

void CustomTransformGizmoForStickers::OnGizmoUp(ActiveGizmo handle) {
    if (GarageOrbitCamera* orbit = GarageOrbitCamera::Instance()) {
        // Cleared before the camera is enabled, so no speed from before the drag carries on.
        orbit->velocityX = 0;
        orbit->velocityY = 0;
        orbit->SetEnabled(true);
    }
    if (handle == ActiveGizmo::Scale && scaleHandleTransform) {
        // Only the handle returns to rest; the scale reached is kept and becomes the start of the
        // next scale drag.
        scaleHandleTransform->SetLocalPosition(localPositionOfScaleHandleTransform);
        AdjustScaleAxisObject();
    }
}

void CustomTransformGizmoForStickers::AdjustScaleAxisObject() {
    if (!scaleAxisPivotTransform || !scaleHandleTransform) return;
    // Both in the gizmo's own space: the pivot and the handle are its children.
    const Vector3 pivot = scaleAxisPivotTransform->localPosition();
    const Vector3 handle = scaleHandleTransform->localPosition();
    Vector3 barScale = scaleAxisPivotTransform->localScale();
    // A pivot at (0, 0, 0) and a handle at (0, 3, 4) give a z scale of 5.
    barScale.z = Vector3::Distance(pivot, handle);
    scaleAxisPivotTransform->SetLocalScale(barScale);
    const Vector3 offset = handle - pivot;
    const Vector3 e = offset.magnitude() <= 0.00001f ? Vector3{} : offset / offset.magnitude();
    // Tilting toward positive y takes a negative turn about x: direction (0, 0.6, 0.8) gives about
    // -36.9 degrees. When pivot and handle coincide, the zero vector gives 0.
    scaleAxisPivotTransform->SetLocalEulerAngles({std::atan2(-e.y, e.z) * kRadiansToDegrees, 0, 0});
}
