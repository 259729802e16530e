#pragma once
// A reusable physics ray: code that casts the same rays every frame keeps one per ray and moves it.
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

class AdvancedRaycast {
public:
    // Only the mask set: origin, direction and length stay zero until SetValues.
    explicit AdvancedRaycast(engine::LayerMask layerMask);
    AdvancedRaycast(engine::Vector3 origin, engine::Vector3 targetPoint, engine::LayerMask layerMask);
    AdvancedRaycast(engine::Vector3 origin, engine::Vector3 direction, float length,
                    engine::LayerMask layerMask);
    virtual ~AdvancedRaycast();
    AdvancedRaycast(const AdvancedRaycast&) = default;
    AdvancedRaycast& operator=(const AdvancedRaycast&) = default;

    // Aims at a point: the direction becomes the unit vector toward it and the length the distance.
    // A target on the origin leaves no direction and a length of zero: such a ray hits nothing.
    void SetValues(engine::Vector3 origin, engine::Vector3 targetPoint);
    // Takes all three as given; the direction is not normalised.
    void SetValues(engine::Vector3 origin, engine::Vector3 direction, float length);

    // Casts the ray: true when it hits something within its length.
    bool Send();
    bool Send(engine::RaycastHit& hit);
    // The distance to the first hit, or the ray's length when nothing is hit.
    float GetDistance();
    float GetDistance(engine::RaycastHit& hit);

    // Releases the ray; it holds nothing, so this has no further effect.
    void Dispose();

    engine::Vector3 origin() const { return origin_; }
    engine::Vector3 direction() const { return direction_; }
    float length() const { return length_; }
    engine::LayerMask layerMask() const { return layerMask_; }

    // Draws each cast for inspection, inside the editor only.
    bool debugRays = false;
    // Whether the ray sees triggers; the physics' global setting unless changed.
    engine::QueryTriggerInteraction triggerInteraction = engine::QueryTriggerInteraction::UseGlobal;

protected:
    virtual void Dispose(bool disposing);

private:
    void DrawRay(float drawnLength) const;

    engine::Vector3 origin_;
    engine::Vector3 direction_;
    float length_ = 0;
    engine::LayerMask layerMask_;
};
