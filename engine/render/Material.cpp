/*
 * Keeps a shader name, keywords and named values, the values in a MaterialProperties store, and
 * raises a revision number so that a reader can tell that its copy is stale. A getter that finds
 * nothing returns a fixed default, so HasProperty is the way to tell an unset value from a stored
 * 0.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

// The textures stay shared with the source, as only their pointers are copied; the new material's
// revision starts at 0.
Material::Material(const Material& source, std::string name)
    : name_(std::move(name)),
      shader_(source.shader_),
      properties_(source.properties_),
      keywords_(source.keywords_),
      giFlags_(source.giFlags_) {}

void Material::SetShader(std::string value) {
    shader_ = std::move(value);
    ++revision_;
}

void Material::SetColor(const std::string& property, Color value) {
    properties_.SetColor(property, value);
    ++revision_;
}

Color Material::GetColor(const std::string& property) const {
    return properties_.FindColor(property).value_or(Color::clear());
}

void Material::SetFloat(const std::string& property, float value) {
    properties_.SetFloat(property, value);
    ++revision_;
}

float Material::GetFloat(const std::string& property) const {
    return properties_.FindFloat(property).value_or(0.0f);
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> value) {
    properties_.SetTexture(property, std::move(value));
    ++revision_;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    return properties_.FindTexture(property);
}

bool Material::HasProperty(const std::string& property) const {
    return properties_.FindColor(property) || properties_.FindFloat(property) ||
           properties_.HasTexture(property);
}

void Material::EnableKeyword(const std::string& keyword) {
    // Enabling a keyword that is already on leaves the revision alone.
    if (keywords_.insert(keyword).second) ++revision_;
}

void Material::DisableKeyword(const std::string& keyword) {
    if (keywords_.erase(keyword) > 0) ++revision_;
}

void Material::SetGlobalIlluminationFlags(MaterialGlobalIlluminationFlags value) {
    giFlags_ = value;
    ++revision_;
}

}  // namespace engine
