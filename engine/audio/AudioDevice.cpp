#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
struct NullDevice : Facility {
    // The sources, in the order they registered; slots of those gone are empty until the tick ends.
    std::vector<AudioSource*> sources;
    // Each source's clock, at the source's place.
    std::vector<AudioDevice::SourceClock> clocks;
    size_t emptySlots = 0;
    std::deque<AudioDevice::PlayRecord> history;
};

NullDevice& D() {
    return Runtime::Current().Get<NullDevice>();
}
std::deque<AudioDevice::PlayRecord>& HistoryList() {
    return D().history;
}
}  // namespace

void AudioDevice::AddTo(Runtime& runtime) {
    runtime.Add<NullDevice>();
}

std::vector<AudioDevice::PlayRecord> AudioDevice::History() {
    return {HistoryList().begin(), HistoryList().end()};
}
void AudioDevice::ClearHistory() {
    HistoryList().clear();
}

void AudioDevice::Register(AudioSource* source) {
    NullDevice& device = D();
    if (source->deviceIndex_ < device.sources.size() && device.sources[source->deviceIndex_] == source)
        return;
    source->deviceIndex_ = device.sources.size();
    device.sources.push_back(source);
    device.clocks.emplace_back();
}

void AudioDevice::Unregister(AudioSource* source) {
    NullDevice& device = D();
    if (source->deviceIndex_ < device.sources.size() && device.sources[source->deviceIndex_] == source) {
        device.sources[source->deviceIndex_] = nullptr;
        device.clocks[source->deviceIndex_] = SourceClock{};
        ++device.emptySlots;
    }
    source->deviceIndex_ = static_cast<size_t>(-1);
}

AudioDevice::SourceClock& AudioDevice::ClockOf(const AudioSource& source) {
    NullDevice& device = D();
    if (source.deviceIndex_ < device.sources.size() && device.sources[source.deviceIndex_] == &source)
        return device.clocks[source.deviceIndex_];
    // Not reached by a living source; what is written here is dropped.
    static thread_local SourceClock none;
    none = SourceClock{};
    return none;
}

void AudioDevice::Record(PlayRecord record) {
    auto& history = HistoryList();
    history.push_back(std::move(record));
    while (history.size() > kHistoryLength) history.pop_front();
}

void AudioDevice::Tick() {
    // Sound runs on the real clock: a paused game (time scale 0) still hears its sounds end.
    const float dt = Time::unscaledDeltaTime();
    const long frame = Time::frameCount();
    NullDevice& device = D();
    // Sources that register meanwhile wait for the next tick; those that leave are skipped (their
    // clocks are cleared). A tick reads the clocks, which lie side by side, and goes to a source's
    // own memory only for its one-shots: its cost per source is the same however many there are.
    const size_t n = device.clocks.size();
    for (size_t i = 0; i < n; ++i) {
        SourceClock& clock = device.clocks[i];
        const float step = dt * clock.rate;
        // A voice started in this frame begins counting with the next frame.
        if (clock.playing && clock.startFrame != frame) {
            clock.position += step;
            if (clock.position >= clock.length) {
                if (clock.loop && clock.length > 0)
                    clock.position = std::fmod(clock.position, clock.length);
                else
                    device.sources[i]->EndClip();
            }
        }
        if (clock.oneShots) device.sources[i]->AdvanceOneShots(step, frame);
    }
    if (device.emptySlots > 0) {
        size_t kept = 0;
        for (size_t i = 0; i < device.sources.size(); ++i) {
            AudioSource* source = device.sources[i];
            if (!source) continue;
            device.sources[kept] = source;
            device.clocks[kept] = device.clocks[i];
            source->deviceIndex_ = kept++;
        }
        device.sources.resize(kept);
        device.clocks.resize(kept);
        device.emptySlots = 0;
    }
}

}  // namespace engine::audio
