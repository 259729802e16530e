#pragma once
// The traffic kit's spawner: keeps up to `amount` traffic cars on its lanes, out of a pool of
// `totalAmount`, under one parent object. The first spawner to wake is the main one.
//
// A running, enabled spawner fills its lanes when it starts and keeps the count as `amount`
// changes; cars are spread evenly over the lanes' length. Close stops it and drops every car it
// made; Initialize starts it again from scratch. A disabled spawner keeps the cars it has (their
// parent decides whether they show) and spawns none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/kits/TrafficLane.h"

namespace engine {

class TrafficCar;

class TrafficSpawner : public Component {
public:
    // Traffic cars kept on the roads at once.
    int amount = 20;
    // Traffic cars made in all (the pool).
    int totalAmount = 25;
    // Where the spawner puts its cars.
    Ref<Transform> trafficCarsParent;
    // The lanes its cars drive.
    std::vector<Ref<TrafficLane>> lanes;

    // The main spawner; none before one woke or after it was destroyed.
    static TrafficSpawner* Main();
    static void AddTo(Runtime& runtime);

    // Stops spawning and drops what was spawned.
    void Close();
    // Starts again from scratch.
    void Initialize();
    bool isRunning() const { return running_; }
    // The cars it has on the roads now.
    std::vector<TrafficCar*> cars() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Fill();
    TrafficCar& SpawnCar(TrafficLane& lane, float distance);

    bool running_ = true;
    std::vector<Ref<TrafficCar>> cars_;
};

}  // namespace engine
