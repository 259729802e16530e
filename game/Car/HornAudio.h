#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The car's horn: a looping source on the same object that fades in while the horn is held and
// out when it is let go.
class HornAudio : public engine::Component {
public:
    static constexpr float FadeSpeed = 7;

    // Set by the car.
    bool playingHorn = false;
    engine::Ref<engine::audio::AudioSource> audioSource;
    bool fadeIn = false;

    engine::audio::AudioClipPtr Clip() const;

    void Awake() override;
    void Update() override;
};
