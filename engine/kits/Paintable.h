#pragma once
// The mesh-painting kit's painting component: marks a rendered mesh (MeshFilter and renderer on the
// same object) as paintable. Painters paint its PaintedTextures, and it clears them all at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine::kits {

class PaintedTexture;

class Paintable : public Component {
public:
    // Takes part in painting from now on; painted textures added later take part once activated.
    void Activate() { activated_ = true; }
    bool activated() const { return activated_; }

    // Clears every painted texture of the object to the colour, as a paint the paint manager draws
    // at its next Process (in order with the paints queued before it).
    void ClearAll(Color color);

    // The object's activated painted textures that are enabled.
    std::vector<PaintedTexture*> paintedTextures() const;

private:
    bool activated_ = false;
};

}  // namespace engine::kits
