#pragma once
// One entry of the sound manager's table: which clip a sound effect plays, at which pitch.
#include "Sound/ClipType.h"
#include "engine/audio/AudioClip.h"

struct AudioClipInfo {
    ClipType clipType = ClipType::Back;
    engine::audio::AudioClipPtr clip;
    float pitch = 1.0f;
};
