#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <deque>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
struct NullDevice : Facility {
    // The sources, in the order they registered; slots of those gone are empty until the tick ends.
    std::vector<AudioSource*> sources;
    size_t emptySlots = 0;
    std::deque<AudioDevice::PlayRecord> history;
};

NullDevice& D() {
    return Runtime::Current().Get<NullDevice>();
}
std::vector<AudioSource*>& Sources() {
    return D().sources;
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
    if (source->deviceIndex_ < Sources().size() && Sources()[source->deviceIndex_] == source) return;
    source->deviceIndex_ = Sources().size();
    Sources().push_back(source);
}

void AudioDevice::Unregister(AudioSource* source) {
    auto& sources = Sources();
    if (source->deviceIndex_ < sources.size() && sources[source->deviceIndex_] == source) {
        sources[source->deviceIndex_] = nullptr;
        ++D().emptySlots;
    }
    source->deviceIndex_ = static_cast<size_t>(-1);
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
    // Sources that register meanwhile wait for the next tick; those that leave are skipped.
    const size_t n = device.sources.size();
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        // The sources lie all over memory, among their objects: what a tick reads of the ones a few
        // places ahead is fetched while this one advances, so that a tick costs the same per source
        // however many there are.
        if (i + kAhead < n)
            if (AudioSource* ahead = device.sources[i + kAhead]) {
                __builtin_prefetch(&ahead->pitch_);
                __builtin_prefetch(&ahead->oneShots_);
            }
        if (AudioSource* source = device.sources[i]) source->Advance(dt, frame);
    }
    if (device.emptySlots > 0) {
        std::erase(device.sources, nullptr);
        for (size_t i = 0; i < device.sources.size(); ++i) device.sources[i]->deviceIndex_ = i;
        device.emptySlots = 0;
    }
}

}  // namespace engine::audio
