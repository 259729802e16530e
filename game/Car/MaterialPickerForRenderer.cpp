/*
 * Copies the picked slots out of a renderer's material list, once for its own materials and once
 * for the shared ones. A filled list is not refreshed when the renderer or the indexes change
 * later.
 */
#include "Car/MaterialPickerForRenderer.h"

namespace {
void Pick(const std::vector<std::shared_ptr<engine::Material>>& slots, const std::vector<int>& indexes,
          std::vector<std::shared_ptr<engine::Material>>& out) {
    // Order and repeats are kept: with 3 slots, indexes {2, 5, 0} give slots 2 and 0, so positions
    // in the result can differ from those in the index list.
    for (int index : indexes)
        if (index >= 0 && static_cast<size_t>(index) < slots.size())
            out.push_back(slots[static_cast<size_t>(index)]);
}
}  // namespace

const std::vector<std::shared_ptr<engine::Material>>& MaterialPickerForRenderer::GetMaterials() {
    if (!materialsFilled && renderer) {
        Pick(renderer->materials(), materialIndexes, materials);
        materialsFilled = true;
    }
    return materials;
}

const std::vector<std::shared_ptr<engine::Material>>& MaterialPickerForRenderer::GetSharedMaterials() {
    if (!sharedMaterialsFilled && renderer) {
        Pick(renderer->sharedMaterials(), materialIndexes, sharedMaterials);
        sharedMaterialsFilled = true;
    }
    return sharedMaterials;
}
