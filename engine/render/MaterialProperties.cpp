/*
 * Looks values up in three separate maps, one per type, so one name can hold a colour, a float and
 * a texture at once.
 */
#include "engine/render/MaterialProperties.h"

namespace engine {

std::optional<Color> MaterialProperties::FindColor(const std::string& name) const {
    auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

std::optional<float> MaterialProperties::FindFloat(const std::string& name) const {
    auto it = floats_.find(name);
    if (it == floats_.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<Texture> MaterialProperties::FindTexture(const std::string& name) const {
    auto it = textures_.find(name);
    // Null comes back both for a missing entry and for one stored as none; HasTexture tells them
    // apart.
    return it == textures_.end() ? nullptr : it->second;
}

void MaterialProperties::Clear() {
    colors_.clear();
    floats_.clear();
    textures_.clear();
}

}  // namespace engine
