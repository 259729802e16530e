/*
 * Forwards a component's identity queries to its game object, which must already be set, and turns
 * changes of the enabled flag into activation or OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy() && awakened_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake or under an inactive object only the flag changes; isActiveAndEnabled needs all
    // three conditions anyway.
    if (!awakened_ || !gameObject_->activeInHierarchy()) return;
    if (value)
        World::Activate(*this);
    else if (enableCalled_) {
        // Cleared before the callback, so code run by OnDisable already finds it unset.
        enableCalled_ = false;
        World::SafeCall(*this, "OnDisable", [this] { OnDisable(); });
    }
}

}  // namespace engine
