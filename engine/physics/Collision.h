#pragma once
// What a collision callback receives: the other collider, its body and object, and how they met.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    // The collider that was hit, and the body it moves with (none for a static collider).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // Velocity of the other body as seen from this one, taken before the step that resolved the contact:
    // a body falling at 5 m/s onto static ground receives (0, 5, 0).
    Vector3 relativeVelocity;
    // Sum of the impulses that pushed the two apart in the step, along this side's contact normals.
    Vector3 impulse;
    // Empty for OnCollisionExit.
    std::vector<ContactPoint> contacts;

    // The other body's object when it has a body, else the other collider's object.
    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for an index outside the contacts.
    const ContactPoint& GetContact(int index) const;
};

}  // namespace engine
