/*
 * Drives the parking-sensor bars and their beep from six sector levels supplied by a caller.
 * UpdateVisibility(true) has to come first, because UpdateSensorImages ignores levels while the
 * display is hidden. The highest level is kept as shared state, and Update reads it every frame to
 * choose the beep period, then plays through a pool of voices built in Start.
 */
#include "UI/Game/ParkingSensorManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void ParkingSensorManager::Awake() {
    SetInstance();
    if (parkingSensorObject) parkingSensorObject->SetActive(false);
    parkingSensorObjectStatus = false;
    nearestSensorUrgencyType = -1;
    levelLoadedAt_ = engine::Time::time();
}

void ParkingSensorManager::Start() {
    auto& holder = gameObject().scene().CreateObject("ParkingSensorSound");
    for (int i = 0; i < kVoiceCount; ++i) {
        auto& voice = holder.AddComponent<engine::audio::AudioSource>();
        voice.SetVolume(kVoiceVolume);
        voice.SetPlayOnAwake(false);
        voice.SetLoop(false);
        voice.SetClip(sensorClip);
        parkingSensorSounds.push_back(&voice);
    }
}

void ParkingSensorManager::UpdateVisibility(bool status) {
    // While muted, a request is dropped and not stored, so it has to be made again after unmuting.
    if (muted || status == parkingSensorObjectStatus) return;
    if (parkingSensorObject) parkingSensorObject->SetActive(status);
    parkingSensorObjectStatus = status;
    // Without this reset, a display shown again would beep for the old level until new levels
    // arrive.
    if (!status) nearestSensorUrgencyType = -1;
}

void ParkingSensorManager::UpdateSensorImages(int bottomLeftSensor, int bottomMiddleSensor,
                                              int bottomRightSensor, int topLeftSensor, int topMiddleSensor,
                                              int topRightSensor) {
    if (muted || !parkingSensorObjectStatus) return;
    // Levels rise with urgency, so the maximum is the nearest sector: -1, 0, 2, -1, 1, -1 gives 2.
    nearestSensorUrgencyType = std::max({bottomLeftSensor, bottomMiddleSensor, bottomRightSensor,
                                         topLeftSensor, topMiddleSensor, topRightSensor});
    SetSensorGroup(bottomLeftSensorImages, bottomLeftSensor);
    SetSensorGroup(bottomMiddleSensorImages, bottomMiddleSensor);
    SetSensorGroup(bottomRightSensorImages, bottomRightSensor);
    SetSensorGroup(topLeftSensorImages, topLeftSensor);
    SetSensorGroup(topMiddleSensorImages, topMiddleSensor);
    SetSensorGroup(topRightSensorImages, topRightSensor);
}

void ParkingSensorManager::SetSensorGroup(const std::vector<engine::Ref<engine::GameObject>>& group,
                                          int status) {
    if (muted || status < -1 || status > 2) return;
    // Bar n is lit from level n up; nothing in range lights none.
    for (size_t bar = 0; bar < group.size() && bar < 3; ++bar) {
        // Level 1 lights bars 0 and 1 and turns bar 2 off.
        const bool lit = status >= static_cast<int>(bar);
        if (group[bar] && group[bar]->activeSelf() != lit) group[bar]->SetActive(lit);
    }
}

void ParkingSensorManager::Update() {
    if (muted) return;
    if (!parkingSensorObjectStatus || nearestSensorUrgencyType == -1) {
        counterForSensorSound = kCounterAtRest;
        return;
    }
    // The time counted so far survives a change of level: 0.5 s waited at green (1.3 s) is already
    // past the red period of 0.35 s, so the beep comes in that same frame.
    counterForSensorSound += engine::Time::deltaTime();
    const float period = nearestSensorUrgencyType == 2   ? redSensorSoundDuration
                         : nearestSensorUrgencyType == 1 ? yellowSensorSoundDuration
                                                         : greenSensorSoundDuration;
    if (counterForSensorSound >= period) {
        PlaySound();
        counterForSensorSound = 0;
    }
}

void ParkingSensorManager::PlaySound() {
    if (muted || engine::Time::time() - levelLoadedAt_ <= kQuietAfterLoad) return;
    // Taking a free voice lets a new beep overlap one still sounding. When every voice is busy,
    // the beep is dropped.
    for (auto& voice : parkingSensorSounds)
        if (voice && !voice->isPlaying()) {
            voice->Play();
            return;
        }
}

void ParkingSensorManager::DestroySounds() {
    for (auto& voice : parkingSensorSounds)
        if (voice && voice->isPlaying()) voice->Stop();
}
