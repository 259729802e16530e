#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Loop.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
std::vector<AudioDevice::PlayRecord>& HistoryList() {
    static std::vector<AudioDevice::PlayRecord> history;
    return history;
}

const bool registered = [] {
    StaticResets::Add("engine.audio.AudioDevice", [] { HistoryList().clear(); });
    return true;
}();
}  // namespace

std::vector<AudioDevice::PlayRecord> AudioDevice::History() {
    return HistoryList();
}
void AudioDevice::ClearHistory() {
    HistoryList().clear();
}

void AudioDevice::Register(AudioSource* source) {
    if (Sources().empty()) Loop::AddHook(LoopPhase::LateFrame, "engine.audio", [] { AudioDevice::Tick(); });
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
