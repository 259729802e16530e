#pragma once
// The traffic kit's spawner: keeps up to `amount` traffic cars around the player, out of a pool of
// `totalAmount`, under one parent object. The first spawner to wake is the main one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class TrafficSpawner : public Component {
public:
    // Traffic cars kept on the roads at once.
    int amount = 20;
    // Traffic cars made in all (the pool).
    int totalAmount = 25;
    // Where the spawner puts its cars.
    Ref<Transform> trafficCarsParent;

    // The main spawner; none before one woke or after it was destroyed.
    static TrafficSpawner* Main();
    static void AddTo(Runtime& runtime);

    // Stops spawning and drops what was spawned.
    void Close();
    // Starts again from scratch.
    void Initialize();
    bool isRunning() const { return running_; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool running_ = true;
};

}  // namespace engine
