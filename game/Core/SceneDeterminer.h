#pragma once
#include <atomic>

#include "Core/SceneType.h"
#include "engine/core/RuntimeLocal.h"

// Keeps the kind of the scene that is current; a plain value that readers poll.
class SceneDeterminer {
public:
    static ::SceneType SceneType() { return sceneType->load(); }
    static void SetSceneType(::SceneType value) { sceneType->store(value); }

    static inline engine::RuntimeLocal<std::atomic<::SceneType>> sceneType{::SceneType::Initializer};
};
