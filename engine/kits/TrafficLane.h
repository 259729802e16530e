#pragma once
// One lane of the traffic kit: the waypoints its cars drive through in order, in world space. A
// loop lane runs on from its last point to its first; an open lane ends where a turner turns the
// car round, onto the opposite lane.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class TrafficLane : public Component {
public:
    std::vector<Vector3> points;
    bool loop = true;
    Ref<TrafficLane> opposite;

    // The length of the lane (with the leg back to the start on a loop).
    float Length() const;
    // The point `distance` metres along the lane and the index of the waypoint after it.
    Vector3 PointAt(float distance, int& nextIndex) const;
};

}  // namespace engine
