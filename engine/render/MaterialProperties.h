#pragma once
// Named colour, float and texture values, as materials and property blocks hold them.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class MaterialProperties {
public:
    void SetColor(const std::string& name, Color value) { colors_[name] = value; }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    // An empty texture is stored as set to none.
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) {
        textures_[name] = std::move(value);
    }

    std::optional<Color> FindColor(const std::string& name) const;
    std::optional<float> FindFloat(const std::string& name) const;
    // Whether a texture entry (possibly none) exists under the name.
    bool HasTexture(const std::string& name) const { return textures_.count(name) > 0; }
    std::shared_ptr<Texture> FindTexture(const std::string& name) const;

    bool empty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
    void Clear();

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
