#pragma once
// A car of the traffic kit: a kinematic body that drives its lane's waypoints in each fixed step,
// slowing for bends and at the end of an open lane. While something else turns it (a rotation
// tween on its transform, as a turner starts) it rolls on slowly without steering; when the turn
// is over it takes the nearest waypoint ahead, on its opposite lane when it has one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/kits/TrafficLane.h"

namespace engine {

class TrafficCar : public Component {
public:
    // The tag of the car's body and of the part that turners react to.
    static constexpr const char* kCarTag = "TrafficCar";
    static constexpr const char* kTurnerPartTag = "TrafficTurner";

    Ref<TrafficLane> lane;
    // The waypoint driven to.
    int targetIndex = 0;
    // Metres per second on a straight, in bends and while being turned.
    float cruiseSpeed = 9.0f;
    float bendSpeed = 4.0f;
    float turningSpeed = 3.0f;
    // Degrees per second the car steers at most.
    float maxYawRate = 60.0f;
    // How close a waypoint counts as reached.
    float arriveRadius = 6.0f;
    float speed = 0;

    // The car drove past the end of an open lane and waits to be turned round.
    bool atLaneEnd() const { return atLaneEnd_; }

    void FixedUpdate() override;

private:
    void Steer(float dt);
    void TakeNearestWaypointAhead();
    bool beingTurned_ = false;
    bool atLaneEnd_ = false;
    float pastEnd_ = 0;
};

}  // namespace engine
