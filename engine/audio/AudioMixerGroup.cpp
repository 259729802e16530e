/*
 * Multiplies linear gains along a chain of groups. A group shares ownership of its parent, so the
 * stages above it live at least as long as it does.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

namespace engine::audio {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name,
                                                         std::shared_ptr<AudioMixerGroup> parent) {
    return std::make_shared<AudioMixerGroup>(std::move(name), std::move(parent));
}

void AudioMixerGroup::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
}

float AudioMixerGroup::effectiveVolume() const {
    float gain = mute_ ? 0.0f : volume_;
    // Climbs until a null parent: 0.5 under a parent at 0.4 gives 0.2.
    for (auto* group = parent_.get(); group; group = group->parent_.get())
        gain *= group->mute_ ? 0.0f : group->volume_;
    return gain;
}

}  // namespace engine::audio
