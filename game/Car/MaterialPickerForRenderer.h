#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// An authored selection of some material slots of one renderer (the body slots, the lamp slots, the
// rim slots...).
class MaterialPickerForRenderer {
public:
    engine::Ref<engine::Renderer> renderer;
    std::vector<int> materialIndexes;

    engine::Renderer* Renderer() const { return renderer.get(); }
    const std::vector<int>& MaterialIndexes() const { return materialIndexes; }

    // The renderer's own material copies at the selected slots (negative and missing slots left
    // out), made and kept at the first call; empty while there is no renderer.
    const std::vector<std::shared_ptr<engine::Material>>& GetMaterials();
    // The same from the renderer's shared materials, without copying.
    const std::vector<std::shared_ptr<engine::Material>>& GetSharedMaterials();

private:
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<std::shared_ptr<engine::Material>> sharedMaterials;
    bool materialsFilled = false;
    bool sharedMaterialsFilled = false;
};
