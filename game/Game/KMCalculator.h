#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

// On the player's car in free drive: counts the distance its object moves and writes the whole
// kilometres into the saved total and the map's kilometre mission every 10 s and when it goes.
// A jump of the car (a return to a spawn point, an event's start) is not driving: whoever moves the
// car calls Teleported.
class KMCalculator : public engine::Component {
public:
    static constexpr float kSaveInterval = 10.0f;

    // In metres.
    float distanceTravelled = 0;
    // distanceTravelled x 1.2, rounded up.
    int iDistance = 0;
    engine::Vector3 lastPosition;
    // The saved total when the scene started.
    int KM = 0;
    bool isMainMenu = false;

    void SaveEveryInTime() { Process(); }
    void Process();
    // The car was put somewhere: measuring goes on from here.
    void Teleported();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Repeat();
    bool Counting() const;
    bool started_ = false;
    // Whole kilometres already given to the mission in this scene.
    int reportedKm_ = 0;
};
