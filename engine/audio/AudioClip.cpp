/*
 * Builds clips behind shared pointers to const and stores a negative length, such as -0.5, as 0.
 */
#include "engine/audio/AudioClip.h"

namespace engine::audio {

AudioClip::AudioClip(std::string name, float length)
    : name_(std::move(name)), length_(length < 0 ? 0 : length) {}

AudioClipPtr AudioClip::Create(std::string name, float length) {
    return std::make_shared<const AudioClip>(std::move(name), length);
}

}  // namespace engine::audio
