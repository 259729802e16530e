#pragma once
// The clips of the game as a data asset: {"clips": [{"name": "ButtonBack", "length": 0.3}, ...]}.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"

namespace engine::audio {

class AudioClipCatalogue {
public:
    static constexpr const char* DefaultResource = "AudioClips";

    std::vector<AudioClipPtr> clips;

    // The first clip with this name; none when the catalogue has no such clip.
    AudioClipPtr Find(const std::string& name) const;
    // A clip of the catalogue resource (loaded once and kept); none when it or the clip is missing.
    static AudioClipPtr Load(const std::string& clipName, const std::string& resource = DefaultResource);
};

void from_json(const Json& json, AudioClipCatalogue& catalogue);

}  // namespace engine::audio
