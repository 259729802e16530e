/*
 * Keeps one global volume in a Runtime facility that AddTo creates; reads and writes go through
 * the current Runtime, and the atomic keeps each access whole.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Runtime.h"

namespace engine::audio {
namespace {
struct Listener : Facility {
    std::atomic<float> volume{1.0f};
};

std::atomic<float>& ListenerVolume() {
    return Runtime::Current().Get<Listener>().volume;
}
}  // namespace

void AudioListener::AddTo(Runtime& runtime) {
    runtime.Add<Listener>();
}

float AudioListener::volume() {
    return ListenerVolume().load();
}
void AudioListener::SetVolume(float value) {
    // 1.5 is stored as 1 and -0.2 as 0.
    ListenerVolume() = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine::audio
