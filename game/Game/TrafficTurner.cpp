/*
 * Turns a traffic car round by climbing from the tagged part that entered to the car's transform
 * and starting a timed local rotation on it.
 */
#include "Game/TrafficTurner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"

void TrafficTurner::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kTurnerPartTag)) return;
    engine::Transform* car = &other.transform();
    for (int level = 0; level < 3 && car; ++level) car = car->parent();
    if (!car) {
        engine::Log::Warning("TrafficTurner: " + other.gameObject().name() +
                             " is not three levels below a traffic car; ignored");
        return;
    }
    // The target is relative: a heading of 90 degrees turns to -70.
    engine::tween::LocalRotate(*car, car->localEulerAngles() + engine::Vector3{0, kTurnDegrees, 0},
                               kTurnSeconds);
}
