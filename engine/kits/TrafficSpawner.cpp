/*
 * Matches the number of live cars to the smaller of amount and totalAmount, or to 0 if that is
 * negative. Start and Initialize fill the lanes; Update drops dead references, trims the surplus
 * from the back and fills up again. Fill treats the lanes as laid end to end and turns each slot
 * into a distance, where SpawnCar builds the car. The main spawner is held in a facility that
 * AddTo registers with the runtime.
 */
#include "engine/kits/TrafficSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/kits/TrafficCar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
struct MainTrafficSpawner : Facility {
    Ref<TrafficSpawner> main;
};

Ref<TrafficSpawner>& MainRef() {
    return Runtime::Current().Get<MainTrafficSpawner>().main;
}
}  // namespace

void TrafficSpawner::AddTo(Runtime& runtime) {
    runtime.Add<MainTrafficSpawner>();
}

TrafficSpawner* TrafficSpawner::Main() {
    return MainRef().get();
}

void TrafficSpawner::Close() {
    running_ = false;
    for (auto& car : cars_)
        if (car) Destroy(&car->gameObject());
    cars_.clear();
}

void TrafficSpawner::Initialize() {
    Close();
    running_ = true;
    // Before Start has run, filling is left to Start, which finds running_ set.
    if (enabled() && started()) Fill();
}

std::vector<TrafficCar*> TrafficSpawner::cars() const {
    std::vector<TrafficCar*> out;
    // A car's object can be marked for destruction while its reference still holds, so both are
    // tested.
    for (const auto& car : cars_)
        if (car && !car->gameObject().markedForDestroy()) out.push_back(car.get());
    return out;
}

void TrafficSpawner::Awake() {
    if (!MainRef()) MainRef() = this;
}

void TrafficSpawner::Start() {
    if (running_) Fill();
}

void TrafficSpawner::Update() {
    if (!running_) return;
    // Dead references go first, so that the size compared below counts live cars.
    cars_.erase(
        std::remove_if(cars_.begin(), cars_.end(),
                       [](const Ref<TrafficCar>& c) { return !c || c->gameObject().markedForDestroy(); }),
        cars_.end());
    const size_t wanted = static_cast<size_t>(std::max(0, std::min(amount, totalAmount)));
    while (cars_.size() > wanted) {
        Destroy(&cars_.back()->gameObject());
        cars_.pop_back();
    }
    if (cars_.size() < wanted) Fill();
}

void TrafficSpawner::OnDestroy() {
    // A spawner that is not the main one leaves the main reference alone when it goes.
    if (MainRef().get() == this) MainRef().reset();
}

void TrafficSpawner::Fill() {
    const int wanted = std::max(0, std::min(amount, totalAmount));
    float total = 0;
    for (const auto& lane : lanes)
        if (lane) total += lane->Length();
    // Also keeps the spacing below from dividing by zero.
    if (total <= 0 || wanted == 0) return;
    // Slots spread evenly over every lane's length; the cars present keep theirs.
    const float spacing = total / static_cast<float>(wanted);
    for (int slot = static_cast<int>(cars_.size()); slot < wanted; ++slot) {
        // Half a spacing centres each slot: 4 cars on 100 m stand at 12.5, 37.5, 62.5 and 87.5.
        // With lanes of 60 m and 40 m, the last one lands 27.5 m along the second.
        float distance = spacing * (static_cast<float>(slot) + 0.5f);
        for (const auto& lane : lanes) {
            if (!lane) continue;
            const float length = lane->Length();
            if (distance <= length) {
                cars_.push_back(&SpawnCar(*lane, distance));
                break;
            }
            distance -= length;
        }
    }
}

TrafficCar& TrafficSpawner::SpawnCar(TrafficLane& lane, float distance) {
    int next = 0;
    const Vector3 at = lane.PointAt(distance, next);
    Vector3 heading = lane.points[static_cast<size_t>(next)] - at;
    heading.y = 0;
    // A distance that ends exactly on a waypoint leaves no direction to it, so the heading is
    // taken to the waypoint that follows a spot one metre further on.
    if (heading.sqrMagnitude() < 1e-4f) {
        int after = 0;
        lane.PointAt(distance + 1, after);
        heading = lane.points[static_cast<size_t>(after)] - at;
        heading.y = 0;
    }
    DeferAwake deferred;
    Scene& scene = trafficCarsParent ? trafficCarsParent->gameObject().scene() : gameObject().scene();
    auto& root = scene.CreateObject("TrafficCar");
    root.SetTag(TrafficCar::kCarTag);
    if (trafficCarsParent) root.transform().SetParent(trafficCarsParent.get(), false);
    root.transform().SetPosition(at);
    root.transform().SetRotation(
        Quaternion::Euler(0, std::atan2(heading.x, heading.z) * 57.29577951308232f, 0));
    root.AddComponent<Rigidbody>().SetIsKinematic(true);
    // Body, its parts, and the part turners react to: three levels below the car.
    auto& body = root.CreateChild("Body");
    body.SetTag(TrafficCar::kCarTag);
    auto& shell = body.AddComponent<BoxCollider>();
    shell.SetCenter({0, 0.8f, 0});
    shell.SetSize({1.9f, 1.5f, 4.4f});
    auto& parts = body.CreateChild("Parts");
    auto& sensor = parts.CreateChild("TurnerSensor");
    sensor.SetTag(TrafficCar::kTurnerPartTag);
    auto& nose = sensor.AddComponent<BoxCollider>();
    nose.SetIsTrigger(true);
    // The trigger spans 1.7 to 2.3 along z and the shell ends at 2.2, so it sticks out 0.1 in
    // front.
    nose.SetCenter({0, 0.8f, 2.0f});
    nose.SetSize({1.0f, 1.0f, 0.6f});
    auto& car = root.AddComponent<TrafficCar>();
    car.lane = &lane;
    car.targetIndex = next;
    // Starts at cruising speed instead of pulling away from 0.
    car.speed = car.cruiseSpeed;
    return car;
}

}  // namespace engine
