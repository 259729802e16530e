#pragma once
// A sound emitter on a game object: one clip played with Play (optionally looping) and any number
// of overlapping one-shots. Headless, the null device keeps the same state, so what plays and for
// how long can be observed: a voice ends once its clip's length has passed on the real clock
// (scaled by the pitch), whatever the game's time scale.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource : public Component {
public:
    // One sound the source is playing.
    struct Voice {
        AudioClipPtr clip;
        float position = 0;     // seconds into the clip
        float volumeScale = 1;  // the one-shot's own scale (1 for the main clip)
        bool oneShot = false;
        long startFrame = 0;
    };

    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    // 0..1.
    float volume() const { return volume_; }
    void SetVolume(float value);
    float pitch() const { return pitch_; }
    void SetPitch(float value);
    bool loop() const { return loop_; }
    void SetLoop(bool value);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    bool mute() const { return mute_; }
    void SetMute(bool value) { mute_ = value; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

    // Starts `clip` from its beginning, replacing what Play started before; one-shots go on.
    void Play();
    // Plays a clip once over whatever the source plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // Whether the clip or any one-shot still sounds.
    bool isPlaying() const;
    // Seconds into the clip that Play started (0 when it is not playing).
    float time() const;

    // What sounds now, the clip first.
    std::vector<Voice> voices() const;
    // The loudness the listener hears from this source: volume, mute, mixer groups and listener volume.
    float audibleVolume() const;

    // The device's tick: the clip has played to its end; the one-shots advance by `seconds` of clip.
    void EndClip();
    void AdvanceOneShots(float seconds, long frame);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;
    bool CanPlay(const char* operation) const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    std::shared_ptr<AudioMixerGroup> group_;
    // The clip that Play started; where it is and whether it still plays are the device's (its
    // clock of this source).
    AudioClipPtr playing_;
    std::vector<Voice> oneShots_;
    // Its place in the device's list of sources.
    size_t deviceIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine::audio
