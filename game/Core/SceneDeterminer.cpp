/*
 * Registers a static reset that puts the scene type back to Initializer.
 */
#include "Core/SceneDeterminer.h"

#include "engine/core/StaticResets.h"

namespace {
const bool registered = [] {
    engine::StaticResets::Add("SceneDeterminer",
                              [] { SceneDeterminer::SetSceneType(SceneType::Initializer); });
    return true;
}();
}  // namespace
