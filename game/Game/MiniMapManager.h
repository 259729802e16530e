#pragma once
#include <vector>

#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Transform.h"

// The map in the corner of a map scene, as far as the cars meet it: the cars it shows, the local
// car that came before the map did, and the camera whose heading turns the map.
class MiniMapManager : public SingletonComponent<MiniMapManager> {
public:
    struct PlayerIndicatorData {
        engine::Ref<engine::Transform> player;
        bool isLocal = false;
    };

    // A local car that appeared before the map existed, picked up when the map wakes. Weak: a car
    // destroyed before any map came (the garage's) is never adopted.
    static inline engine::RuntimeLocal<engine::Ref<engine::Transform>> LocalPlayerToAdd;

    std::vector<PlayerIndicatorData> players;
    engine::Ref<engine::Transform> localPlayerTransform;
    // The follow camera's transform, whose heading turns the small map.
    engine::Ref<engine::Transform> localPlayerCameraTransform;
    // The canvas the map is drawn on; the loading fade hides it.
    engine::Ref<engine::GameObject> mainCanvas;

    void AddPlayer(engine::Transform& player, bool isLocal);
    void Awake() override;
};
