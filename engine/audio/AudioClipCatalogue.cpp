/*
 * Turns JSON into a list of clips and finds a clip by exact name with a linear scan; the static
 * route fetches a catalogue through Resources, then searches it.
 */
#include "engine/audio/AudioClipCatalogue.h"

#include <stdexcept>

#include "engine/core/Resources.h"

namespace engine::audio {

AudioClipPtr AudioClipCatalogue::Find(const std::string& name) const {
    for (auto& clip : clips)
        if (clip && clip->name() == name) return clip;
    return nullptr;
}

AudioClipPtr AudioClipCatalogue::Load(const std::string& clipName, const std::string& resource) {
    auto catalogue = Resources::Load<AudioClipCatalogue>(resource);
    return catalogue ? catalogue->Find(clipName) : nullptr;
}

void from_json(const Json& json, AudioClipCatalogue& catalogue) {
    catalogue.clips.clear();
    for (auto& entry : json.at("clips")) {
        float length = entry.at("length").get<float>();
        // The negated test also refuses NaN, which a plain length < 0 would let through; a length
        // of 0 passes.
        if (!(length >= 0))
            throw std::runtime_error("clip " + entry.at("name").get<std::string>() +
                                     " has a negative length");
        catalogue.clips.push_back(AudioClip::Create(entry.at("name").get<std::string>(), length));
    }
}

}  // namespace engine::audio
