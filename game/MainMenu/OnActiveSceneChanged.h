#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Placed in a scene loaded beside the main menu: shows one object exactly while its own scene is the
// active scene, and reports each change of the active scene as whether it is now its own.
class OnActiveSceneChanged : public engine::Component {
public:
    using OnActiveSceneChangedEvent = engine::Event<bool>;

    // The name of the scene that holds this object, taken when it wakes.
    std::string mySceneName;
    // Authored (may be absent): active exactly while the own scene is the active scene.
    engine::Ref<engine::GameObject> isActiveOpenObject;
    // Raised with true when the own scene has become the active scene, false when another has.
    OnActiveSceneChangedEvent onChanged;

    // Shows or hides the object for the scene of that name becoming the active one and raises
    // onChanged.
    void ReloadOpenObject(const std::string& nextSceneName);

    void Awake() override;
    void OnDestroy() override;
};
