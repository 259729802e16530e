/*
 * Resolves which object a collision refers to and gives checked access to its contact points.
 */
#include "engine/physics/Collision.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject& Collision::gameObject() const {
    // Without a rigidbody the collider is dereferenced, so it must be set.
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Collision::transform() const {
    return gameObject().transform();
}

const ContactPoint& Collision::GetContact(int index) const {
    // Negative indices are caught before the cast to size_t. With no contacts, as on exit, every
    // index throws.
    if (index < 0 || index >= contactCount())
        throw std::out_of_range("Collision.GetContact: index " + std::to_string(index) + " of " +
                                std::to_string(contactCount()) + " contacts");
    return contacts[static_cast<size_t>(index)];
}

}  // namespace engine
