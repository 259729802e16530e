#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Sits on the traffic spawner's object: stops the spawner and hides its cars, or brings them back.
class SetTrafficSpawnerParent : public engine::Component {
public:
    // The object under which the spawner puts its traffic cars.
    engine::Ref<engine::GameObject> trafficCarsParent;

    // The first one that woke; later ones do not replace it.
    static SetTrafficSpawnerParent* Instance();

    // Nothing on the race track.
    void CloseTraffic();
    // Only while the saved traffic setting is on.
    void OpenTraffic();

    void Awake() override;
    void Start() override;

private:
    void FindTrafficCarsParent();
};
