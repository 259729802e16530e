/*
 * Moves the volume a step each frame towards 1 while the horn is held and a clip is present, and
 * towards 0 otherwise, and stops the source only once it is silent.
 */
#include "Car/HornAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

engine::audio::AudioClipPtr HornAudio::Clip() const {
    return audioSource ? audioSource->clip() : nullptr;
}

void HornAudio::Awake() {
    audioSource = GetComponent<engine::audio::AudioSource>();
    if (!audioSource) return;
    audioSource->SetVolume(0);
    audioSource->SetLoop(true);
}

void HornAudio::Update() {
    fadeIn = audioSource && Clip() && playingHorn;
    if (fadeIn && !audioSource->isPlaying()) audioSource->Play();
    if (!audioSource) return;
    float volume = audioSource->volume();
    if (!fadeIn && volume <= 0) {
        if (audioSource->isPlaying()) audioSource->Stop();
        return;
    }
    float target = fadeIn ? 1.0f : 0.0f;
    // At speed 7 a full fade takes about 0.14 s. MoveTowards does not overshoot, so the volume
    // reaches 0 and the stop branch above is taken.
    audioSource->SetVolume(engine::Mathf::MoveTowards(volume, target, FadeSpeed * engine::Time::deltaTime()));
}
