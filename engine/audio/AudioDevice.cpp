#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
struct NullDevice : Facility {
    std::vector<AudioSource*> sources;
    std::vector<AudioDevice::PlayRecord> history;
};

NullDevice& D() {
    return Runtime::Current().Get<NullDevice>();
}
std::vector<AudioSource*>& Sources() {
    return D().sources;
}
std::vector<AudioDevice::PlayRecord>& HistoryList() {
    return D().history;
}
}  // namespace

void AudioDevice::AddTo(Runtime& runtime) {
    runtime.Add<NullDevice>();
}

std::vector<AudioDevice::PlayRecord> AudioDevice::History() {
    return HistoryList();
}
void AudioDevice::ClearHistory() {
    HistoryList().clear();
}

void AudioDevice::Register(AudioSource* source) {
    Sources().push_back(source);
}

void AudioDevice::Unregister(AudioSource* source) {
    std::erase(Sources(), source);
}

void AudioDevice::Record(PlayRecord record) {
    HistoryList().push_back(std::move(record));
}

void AudioDevice::Tick() {
    // Sound runs on the real clock: a paused game (time scale 0) still hears its sounds end.
    const float dt = Time::unscaledDeltaTime();
    const long frame = Time::frameCount();
    auto sources = Sources();
    for (AudioSource* source : sources)
        if (std::find(Sources().begin(), Sources().end(), source) != Sources().end())
            source->Advance(dt, frame);
}

}  // namespace engine::audio
