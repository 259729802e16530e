#pragma once
// A mixer group: a named volume stage that sources route into; groups nest under a parent.
#include <memory>
#include <string>

namespace engine::audio {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    static std::shared_ptr<AudioMixerGroup> Create(std::string name,
                                                   std::shared_ptr<AudioMixerGroup> parent = nullptr);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    // Linear gain of this stage, 0..1.
    float volume() const { return volume_; }
    void SetVolume(float value);
    bool mute() const { return mute_; }
    void SetMute(bool value) { mute_ = value; }
    // The gain of this stage and of every stage above it.
    float effectiveVolume() const;

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volume_ = 1.0f;
    bool mute_ = false;
};

}  // namespace engine::audio
