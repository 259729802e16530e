#pragma once
// A sound asset as the game sees it: a handle with a name and a length in seconds.
#include <memory>
#include <string>

namespace engine::audio {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    AudioClip(std::string name, float length);
    static AudioClipPtr Create(std::string name, float length);

    const std::string& name() const { return name_; }
    // Seconds of playback at pitch 1.
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

}  // namespace engine::audio
