/*
 * Hands clears to the paint manager's queue without touching pixels itself, and gathers the
 * object's activated and enabled painted textures afresh on each call.
 */
#include "engine/kits/Paintable.h"

#include "engine/core/GameObject.h"
#include "engine/kits/PaintManager.h"
#include "engine/kits/PaintedTexture.h"

namespace engine::kits {

void Paintable::ClearAll(Color color) {
    PaintManager::Get().QueueClear(*this, color);
}

std::vector<PaintedTexture*> Paintable::paintedTextures() const {
    std::vector<PaintedTexture*> out;
    for (PaintedTexture* texture : gameObject().GetComponents<PaintedTexture>())
        if (texture->activated() && texture->enabled()) out.push_back(texture);
    return out;
}

}  // namespace engine::kits
