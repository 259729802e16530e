#pragma once
// Property values a renderer draws with in place of its material's, per renderer (and per material
// slot), so that objects sharing one material can each show their own colours.
#include <memory>
#include <string>

#include "engine/render/MaterialProperties.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, Color value) { values_.SetColor(name, value); }
    // Transparent black when the block holds no such colour.
    Color GetColor(const std::string& name) const { return values_.FindColor(name).value_or(Color::clear()); }
    void SetFloat(const std::string& name, float value) { values_.SetFloat(name, value); }
    float GetFloat(const std::string& name) const { return values_.FindFloat(name).value_or(0.0f); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) {
        values_.SetTexture(name, std::move(value));
    }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const { return values_.FindTexture(name); }
    bool HasColor(const std::string& name) const { return values_.FindColor(name).has_value(); }
    bool HasFloat(const std::string& name) const { return values_.FindFloat(name).has_value(); }
    bool HasTexture(const std::string& name) const { return values_.HasTexture(name); }

    bool isEmpty() const { return values_.empty(); }
    void Clear() { values_.Clear(); }
    const MaterialProperties& values() const { return values_; }

private:
    MaterialProperties values_;
};

}  // namespace engine
