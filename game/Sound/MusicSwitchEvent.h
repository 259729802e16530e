#pragma once
// Where the music objects find the settings screen's music-switch event (its onChangeMusicState,
// raised after the player turned the music on or off): the scene's settings screen, or a test's
// own event. Without one, the music objects follow the switch as they read it when they start.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/RuntimeLocal.h"

class MusicSwitchEvent {
public:
    static inline engine::RuntimeLocal<std::function<engine::Event<>*()>> find;
    static engine::Event<>* Find();
};
