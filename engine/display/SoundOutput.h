#pragma once
// What the audio sources play, heard through OpenAL. Clips here are names and lengths, not
// recordings, so each clip is voiced by a short synthesized sound chosen from its name (engine
// layers hum, horns sound two tones, music plays a tune, clicks tick, anything else chimes); every
// voice of every source is mirrored each frame with the source's audible volume and pitch. Without
// an output device the null device of the engine stays the only one, and nothing else changes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine::audio {
class AudioSource;
}

namespace engine::display {

class SoundOutput {
public:
    // The system's default output device; none (with a log line) when there is none.
    static std::unique_ptr<SoundOutput> Open();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // After a frame's updates: starts, changes and stops the device's voices to match the sources.
    void Update();
    // Voices sounding on the device now.
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    const std::string& deviceName() const { return deviceName_; }

    // The samples a clip is voiced with (mono, 16 bits, kRate per second).
    static constexpr int kRate = 22050;
    static std::vector<std::int16_t> Synthesize(const std::string& clipName, float length);

private:
    SoundOutput() = default;
    unsigned BufferFor(const std::string& clipName, float length);

    struct Voice {
        unsigned source = 0;
        bool seen = false;
    };
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string deviceName_;
    std::map<std::string, unsigned> buffers_;
    // By source, clip and the frame the voice started in.
    std::map<std::tuple<const audio::AudioSource*, std::string, long>, Voice> voices_;
};

}  // namespace engine::display
