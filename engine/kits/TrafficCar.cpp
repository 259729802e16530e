/*
 * Moves a car along its lane in fixed steps. FixedUpdate either rolls the car on while a tween
 * runs on its transform or lets Steer advance the waypoint, turn, adjust the speed and set the
 * height. After a turn, by the tween or by the car itself, TakeNearestWaypointAhead picks the lane
 * and waypoint to go on with.
 */
#include "engine/kits/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {
constexpr float kRadToDeg = 57.29577951308232f;
// A car that overshot its lane's end by this much and was not turned turns itself round.
constexpr float kGiveUpAfter = 30.0f;

float YawOf(Vector3 d) {
    // With x as the first argument, yaw 0 faces +Z and the direction (1, 0, 0) gives 90.
    return std::atan2(d.x, d.z) * kRadToDeg;
}
}  // namespace

void TrafficCar::FixedUpdate() {
    if (!lane || lane->points.empty()) return;
    const float dt = Time::fixedDeltaTime();
    Transform& t = transform();
    if (tween::IsTweening(t)) {
        beingTurned_ = true;
        speed = Mathf::MoveTowards(speed, turningSpeed, 6 * dt);
        // Only the position is written here, which leaves the rotation to the tween.
        t.SetPosition(t.position() + t.forward() * (speed * dt));
        return;
    }
    // The first step after a tween: the old waypoint may now lie behind the car, so a new one is
    // chosen before steering.
    if (beingTurned_) {
        beingTurned_ = false;
        TakeNearestWaypointAhead();
    }
    Steer(dt);
}

void TrafficCar::Steer(float dt) {
    Transform& t = transform();
    const auto& points = lane->points;
    const int count = static_cast<int>(points.size());
    targetIndex = std::clamp(targetIndex, 0, count - 1);
    Vector3 position = t.position();
    Vector3 to = points[static_cast<size_t>(targetIndex)] - position;
    to.y = 0;
    // Once past the end the arrival test stays off; otherwise the last waypoint, still within the
    // radius, would set pastEnd_ back to 0 in each step.
    if (!atLaneEnd_ && to.magnitude() < arriveRadius) {
        if (targetIndex + 1 < count) {
            ++targetIndex;
        } else if (lane->loop) {
            targetIndex = 0;
        } else {
            atLaneEnd_ = true;
            pastEnd_ = 0;
        }
        to = points[static_cast<size_t>(targetIndex)] - position;
        to.y = 0;
    }

    float yaw = YawOf(t.forward());
    float wanted = cruiseSpeed;
    if (atLaneEnd_) {
        // Straight on at walking pace until a turner turns the car round.
        wanted = turningSpeed;
        pastEnd_ += speed * dt;
        if (pastEnd_ > kGiveUpAfter) {
            t.SetRotation(Quaternion::Euler(0, yaw + 180, 0));
            // The search reads the car's forward direction, so the rotation has to be set before
            // it.
            TakeNearestWaypointAhead();
            return;
        }
    } else {
        const float bend = Mathf::DeltaAngle(yaw, YawOf(to));
        // At 60 degrees per second and a step of 0.02 s, the car turns by at most 1.2 degrees.
        yaw += std::clamp(bend, -maxYawRate * dt, maxYawRate * dt);
        const bool lastOfOpenLane = !lane->loop && targetIndex == count - 1;
        if (std::abs(bend) > 25 || (lastOfOpenLane && to.magnitude() < 15)) wanted = bendSpeed;
        t.SetRotation(Quaternion::Euler(0, yaw, 0));
    }
    // Slowing from 9 to 4 at 4 metres per second squared takes 1.25 s.
    speed = Mathf::MoveTowards(speed, wanted, 4 * dt);
    position = position + t.forward() * (speed * dt);
    // Heights follow the lane between the waypoints around the car.
    const Vector3 target = points[static_cast<size_t>(targetIndex)];
    // On a loop, the point before index 0 is the last one. On an open lane it is point 0 itself,
    // so the leg has no length and the car takes the target's height.
    const Vector3 previous =
        points[static_cast<size_t>(targetIndex > 0 ? targetIndex - 1 : (lane->loop ? count - 1 : 0))];
    const Vector3 leg{target.x - previous.x, 0, target.z - previous.z};
    // This is the squared length, so the dot product divided by it is a share of the leg: 5 m
    // along a 20 m leg gives 100 / 400 = 0.25.
    const float legLength = leg.sqrMagnitude();
    const float share =
        legLength > 0
            ? std::clamp(
                  Vector3::Dot(Vector3{position.x - previous.x, 0, position.z - previous.z}, leg) / legLength,
                  0.0f, 1.0f)
            : 1.0f;
    position.y = previous.y + (target.y - previous.y) * share;
    t.SetPosition(position);
}

void TrafficCar::TakeNearestWaypointAhead() {
    Transform& t = transform();
    const Vector3 position = t.position(), forward = t.forward();
    TrafficLane* best = nullptr;
    int bestIndex = 0;
    float bestDistance = std::numeric_limits<float>::max();
    // Turned round at the end of its lane, the car takes the opposite lane.
    const bool roundTheEnd = atLaneEnd_ && lane->opposite;
    for (TrafficLane* candidate : {lane.get(), lane->opposite.get()}) {
        if (!candidate || (roundTheEnd && candidate == lane.get())) continue;
        for (size_t i = 0; i < candidate->points.size(); ++i) {
            Vector3 to = candidate->points[i] - position;
            to.y = 0;
            const float d = to.magnitude();
            if (d < 3 || Vector3::Dot(to, forward) <= 0) continue;
            // The opposite lane wins a tie: the car was turned round to take it.
            if (d < bestDistance - (candidate == lane.get() ? 0.5f : 0.0f)) {
                bestDistance = d;
                best = candidate;
                bestIndex = static_cast<int>(i);
            }
        }
    }
    if (!best) return;
    lane = best;
    targetIndex = bestIndex;
    atLaneEnd_ = false;
}

}  // namespace engine
