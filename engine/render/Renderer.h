#pragma once
// What draws an object: an ordered list of material slots and the property blocks that override them.
//
// The slots hold shared materials. Asking for `materials()` makes this renderer's own copies the
// first time (named "<material> (Instance)"); from then on the slots hold those copies and the
// shared template materials stay untouched. Property blocks are kept per slot and for the whole
// renderer; what a slot draws is its block's value, else the renderer block's, else the material's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0; none without slots.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copies of its materials, made at the first request (empty slots stay empty).
    const std::vector<std::shared_ptr<Material>>& materials();
    // The slots take these materials as this renderer's own.
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> material();
    // Whether the slot's material is this renderer's own copy.
    bool ownsMaterial(int index) const;
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // The block of one slot, copied into `properties` (cleared when the slot has none). A slot index
    // outside the slots throws std::out_of_range.
    void GetPropertyBlock(MaterialPropertyBlock& properties, int materialIndex) const;
    // Stores a copy of the block for the slot; an empty block removes it. Throws std::out_of_range.
    void SetPropertyBlock(const MaterialPropertyBlock& properties, int materialIndex);
    bool HasPropertyBlock(int materialIndex) const;
    // The block of the whole renderer.
    void GetPropertyBlock(MaterialPropertyBlock& properties) const { properties = rendererBlock_; }
    void SetPropertyBlock(const MaterialPropertyBlock& properties) {
        rendererBlock_ = properties;
        ++revision_;
    }

    // What the slot draws with: the slot's block, then the renderer's block, then the material.
    std::optional<Color> DrawnColor(int materialIndex, const std::string& name) const;
    std::optional<float> DrawnFloat(int materialIndex, const std::string& name) const;
    std::shared_ptr<Texture> DrawnTexture(int materialIndex, const std::string& name) const;

    // Raised by every change of slots or blocks, for a front end that uploads draw state.
    std::uint64_t revision() const { return revision_; }

private:
    void CheckSlot(int materialIndex, const char* operation) const;
    // The first value `find` gives from the slot's block, the renderer's block, then the material.
    template <typename T, typename Find>
    std::optional<T> Drawn(int materialIndex, const char* operation, Find find) const {
        CheckSlot(materialIndex, operation);
        const auto slot = static_cast<size_t>(materialIndex);
        if (blocks_[slot])
            if (auto value = find(blocks_[slot]->values())) return value;
        if (auto value = find(rendererBlock_.values())) return value;
        if (materials_[slot]) return find(materials_[slot]->properties());
        return std::nullopt;
    }

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    std::vector<std::optional<MaterialPropertyBlock>> blocks_;
    MaterialPropertyBlock rendererBlock_;
    std::uint64_t revision_ = 0;
};

// The renderer of an object whose shape comes from its MeshFilter; slot i draws sub-mesh i.
class MeshRenderer : public Renderer {};

}  // namespace engine
