#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Car/MaterialPickerForRenderer.h"
#include "Utilities/SingletonComponent.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

// Sets colours, floats and textures per renderer and material slot through property blocks, so that
// cars sharing one material each show their own colours without copying it.
class MaterialPropertyChanger : public SingletonComponent<MaterialPropertyChanger> {
public:
    struct PropertyInfo {
        engine::Ref<engine::Renderer> renderer;
        int materialIndex = 0;
        engine::MaterialPropertyBlock materialPropertyBlock;
        // Textures set through this utility, by property name.
        std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    };

    std::vector<PropertyInfo> cache;

    // The scene's changer; when there is none, one is made on a persistent object of its own, so
    // colour writes never fail for want of it.
    static MaterialPropertyChanger& Get();

    // Every selected slot of the picker; nothing when the picker has no renderer.
    void SetColor(MaterialPickerForRenderer& picker, const std::string& property, engine::Color color);
    void SetFloat(MaterialPickerForRenderer& picker, const std::string& property, float value);
    // A slot the renderer does not have is logged and its entry is still kept (nothing is drawn).
    void SetColor(engine::Renderer* renderer, int materialIndex, const std::string& property,
                  engine::Color color);
    void SetFloat(engine::Renderer* renderer, int materialIndex, const std::string& property, float value);
    engine::Color GetColor(engine::Renderer* renderer, int materialIndex, const std::string& property);
    // Drops the colours and floats set earlier on the slot, keeping the textures set here.
    void SetTexture(engine::Renderer* renderer, int materialIndex, const std::string& property,
                    std::shared_ptr<engine::Texture> texture);
    void ResetCache() { cache.clear(); }

    void Start() override;
    void OnDestroy() override;

private:
    PropertyInfo* FindEntry(engine::Renderer* renderer, int materialIndex);
    PropertyInfo& FindOrCreate(engine::Renderer* renderer, int materialIndex, const std::string& property);
    void DropStaleEntries();
    static void Apply(PropertyInfo& entry);
};
