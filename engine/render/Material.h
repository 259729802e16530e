#pragma once
// A material: a shader name with named colour, float and texture properties, shader keywords and the
// global-illumination mode. Renderers share materials; a clone is a new material with its own name.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/render/MaterialProperties.h"

namespace engine {

// How a material's emission reaches global illumination (flags).
enum class MaterialGlobalIlluminationFlags : int {
    None = 0,
    RealtimeEmissive = 1,
    BakedEmissive = 2,
    AnyEmissive = 3,
    EmissiveIsBlack = 4,
};

class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";

    explicit Material(std::string name, std::string shader = "Standard");
    // A copy of every property, keyword and mode of the source under a new name.
    Material(const Material& source, std::string name);
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string value);

    // Unset properties read as transparent black, 0 and none.
    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(kColor); }
    void SetColor(Color value) { SetColor(kColor, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> value) { SetTexture(kMainTex, std::move(value)); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
    const std::set<std::string>& shaderKeywords() const { return keywords_; }

    MaterialGlobalIlluminationFlags globalIlluminationFlags() const { return giFlags_; }
    void SetGlobalIlluminationFlags(MaterialGlobalIlluminationFlags value);

    const MaterialProperties& properties() const { return properties_; }
    // Raised by every change, for a front end that uploads materials.
    std::uint64_t revision() const { return revision_; }

private:
    std::string name_;
    std::string shader_;
    MaterialProperties properties_;
    std::set<std::string> keywords_;
    MaterialGlobalIlluminationFlags giFlags_ = MaterialGlobalIlluminationFlags::EmissiveIsBlack;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
