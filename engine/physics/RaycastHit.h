#pragma once
// Where a ray met a collider. The collider pointer is good for the current frame only.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    // None when the ray hit nothing (the empty slots of a batched cast).
    Collider* collider = nullptr;

    // The body the hit collider moves with, or none.
    Rigidbody* rigidbody() const;
    // The hit collider's transform, or none.
    Transform* transform() const;
};

}  // namespace engine
