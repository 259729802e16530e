#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"

// Hides or shows the whole traffic system of a map.
class TrafficManager : public SingletonComponent<TrafficManager> {
public:
    // The object that holds the map's traffic system.
    engine::Ref<engine::GameObject> content;

    void CloseTrafficSystem();
    void OpenTrafficSystem();
};
