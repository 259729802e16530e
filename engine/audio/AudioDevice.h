#pragma once
// The output device. Headless it is a null device: nothing is heard, but every source's state
// advances with the frames and every start is written to a history that tests can read.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace engine::audio {

class AudioSource;

class AudioDevice {
public:
    struct PlayRecord {
        std::string object;  // name of the source's game object
        std::string clip;
        float volume;  // the source's audible volume times the one-shot's scale, at the start
        float pitch;
        bool oneShot;
        long frame;
    };

    // The clips started in this run since the last ClearHistory, the latest kHistoryLength of them.
    static constexpr size_t kHistoryLength = 4096;
    static std::vector<PlayRecord> History();
    static void ClearHistory();

    // What a tick advances of a source's clip, for every source side by side in the device: a tick
    // reads this one dense array, and a source's own memory only when it has one-shots.
    struct SourceClock {
        float position = 0;  // seconds into the clip
        float length = 0;    // the clip's length
        float rate = 1;      // seconds of clip per second of real time: the pitch's size
        bool playing = false;
        bool loop = false;
        bool oneShots = false;  // whether the source has one-shots to advance too
        long startFrame = 0;
    };

    // Engine internals.
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    // The clock of a registered source (every source is, from its construction to its destruction).
    static SourceClock& ClockOf(const AudioSource& source);
    static void Record(PlayRecord record);
    // Advances every source by a frame; a late-frame step of the loop.
    static void Tick();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine::audio
