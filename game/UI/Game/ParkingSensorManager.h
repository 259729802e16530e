#pragma once
#include <vector>

#include "Utilities/SingletonComponent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The parking-sensor display of a map scene: one, two or three bars lit in each of the six sectors
// around the car, and a beep whose rate follows the most urgent sector.
class ParkingSensorManager : public SingletonComponent<ParkingSensorManager> {
public:
    static constexpr int kVoiceCount = 15;
    static constexpr float kVoiceVolume = 0.62f;
    // No beep sounds this long (seconds of game time) after the level was loaded.
    static constexpr float kQuietAfterLoad = 1.5f;
    // The beep counter's value while nothing is near, so that the first beep comes at once.
    static constexpr float kCounterAtRest = 10;

    engine::Ref<engine::GameObject> parkingSensorObject;
    engine::audio::AudioClipPtr sensorClip;
    // Per sector its three bars: bar 0 lit from green up, bar 1 from yellow up, bar 2 at red only.
    std::vector<engine::Ref<engine::GameObject>> bottomLeftSensorImages, bottomMiddleSensorImages,
        bottomRightSensorImages, topLeftSensorImages, topMiddleSensorImages, topRightSensorImages;
    // The display is shown.
    bool parkingSensorObjectStatus = false;
    std::vector<engine::Ref<engine::audio::AudioSource>> parkingSensorSounds;
    // The most urgent level of the six (2 red, 1 yellow, 0 green, -1 nothing).
    int nearestSensorUrgencyType = -1;
    // Seconds since the last beep.
    float counterForSensorSound = 0;
    float greenSensorSoundDuration = 1.3f;
    float yellowSensorSoundDuration = 0.7f;
    float redSensorSoundDuration = 0.35f;
    // Silences and freezes the whole display.
    bool muted = false;

    // Shows or hides the display.
    void UpdateVisibility(bool status);
    // The six sectors' levels.
    void UpdateSensorImages(int bottomLeftSensor, int bottomMiddleSensor, int bottomRightSensor,
                            int topLeftSensor, int topMiddleSensor, int topRightSensor);
    // One sector's bars for one level; any other value leaves them as they are.
    void SetSensorGroup(const std::vector<engine::Ref<engine::GameObject>>& group, int status);
    // One beep on the first voice that is free.
    void PlaySound();
    // Stops every beep that is playing.
    void DestroySounds();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float levelLoadedAt_ = 0;
};
