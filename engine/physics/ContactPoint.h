#pragma once
// One point where two colliders touch, seen from the collider that receives the callback.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, toward this one.
    Vector3 normal;
    // Distance between the surfaces at this point; negative while they overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
