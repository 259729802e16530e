#include "AdvancedRaycast.h"

#include "engine/physics/Physics.h"

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

AdvancedRaycast::AdvancedRaycast(engine::LayerMask layerMask) : layerMask_(layerMask) {}

AdvancedRaycast::AdvancedRaycast(Vector3 origin, Vector3 targetPoint, engine::LayerMask layerMask)
    : layerMask_(layerMask) {
    SetValues(origin, targetPoint);
}

AdvancedRaycast::AdvancedRaycast(Vector3 origin, Vector3 direction, float length, engine::LayerMask layerMask)
    : layerMask_(layerMask) {
    SetValues(origin, direction, length);
}

AdvancedRaycast::~AdvancedRaycast() {
    Dispose(false);
}

void AdvancedRaycast::SetValues(Vector3 origin, Vector3 targetPoint) {
    origin_ = origin;
    Vector3 toTarget = targetPoint - origin;
    length_ = toTarget.magnitude();
    // No division by a zero distance: the ray is left without a direction and misses.
    direction_ = length_ > 0 ? toTarget / length_ : Vector3::zero();
}

void AdvancedRaycast::SetValues(Vector3 origin, Vector3 direction, float length) {
    origin_ = origin;
    direction_ = direction;
    length_ = length;
}

bool AdvancedRaycast::Send() {
    if (!debugRays) return Physics::Raycast(origin_, direction_, length_, layerMask_, triggerInteraction);
    RaycastHit hit;
    return Send(hit);
}

bool AdvancedRaycast::Send(RaycastHit& hit) {
    bool hitSomething = Physics::Raycast(origin_, direction_, hit, length_, layerMask_, triggerInteraction);
    if (debugRays) DrawRay(hitSomething ? hit.distance : length_);
    return hitSomething;
}

float AdvancedRaycast::GetDistance() {
    RaycastHit hit;
    if (!Send(hit)) return length_;
    if (debugRays) DrawRay(hit.distance);
    return hit.distance;
}

float AdvancedRaycast::GetDistance(RaycastHit& hit) {
    bool hitSomething = Send(hit);
    float distance = hitSomething ? hit.distance : length_;
    if (debugRays) DrawRay(distance);
    return distance;
}

void AdvancedRaycast::Dispose() {
    Dispose(true);
}

void AdvancedRaycast::Dispose(bool /*disposing*/) {}

void AdvancedRaycast::DrawRay(float /*drawnLength*/) const {
    // A cast is drawn (magenta, for 0.15 s, from the origin along direction * drawnLength) only
    // inside the engine's editor, and the game never runs in one: nothing to draw here.
}
