#pragma once
// The ear of the scene: one global volume that scales everything the game plays.

namespace engine {
class Runtime;
}

namespace engine::audio {

class AudioListener {
public:
    // 0..1; 1 at start.
    static float volume();
    static void SetVolume(float value);

    static void AddTo(Runtime& runtime);
};

}  // namespace engine::audio
