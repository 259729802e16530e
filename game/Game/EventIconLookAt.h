#pragma once
#include "engine/core/Component.h"

// Keeps an event area's icon facing the player: each frame it turns towards the main camera,
// keeping only the heading (no tilt). Nothing is turned without a main camera.
class EventIconLookAt : public engine::Component {
public:
    // The icon turns while it is seen; the engine draws every active icon, so it always is.
    bool isSeen = true;

    void Update() override;
};
