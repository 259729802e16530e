#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>

#include "engine/core/StaticResets.h"

namespace engine::audio {
namespace {
std::atomic<float> listenerVolume{1.0f};

const bool registered = [] {
    StaticResets::Add("engine.audio.AudioListener", [] { listenerVolume = 1.0f; });
    return true;
}();
}  // namespace

float AudioListener::volume() {
    return listenerVolume.load();
}
void AudioListener::SetVolume(float value) {
    listenerVolume = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine::audio
