#pragma once
// The mesh-painting kit's painted texture: the picture one material slot of a paintable object is
// painted into. It sits beside a Paintable, which paints the sub-mesh of the same index as its slot
// into it through the mesh's texture coordinates.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace engine::kits {

class PaintedTexture : public Component {
public:
    // The colour a fresh texture has: transparent white.
    static constexpr Color kFreshColor{1, 1, 1, 0};

    // The material slot (and sub-mesh) painted, and the material property the picture is for.
    int slot = 0;
    std::string property = "_MainTex";
    // Size of the picture Activate makes (pixels, at least 1).
    int width = 512;
    int height = 512;

    // Makes the picture at the current size, transparent white; later calls keep it.
    void Activate();
    bool activated() const { return current_ != nullptr; }
    // The painted picture as it is now (RGBA8); none before Activate.
    const std::shared_ptr<Texture2D>& current() const { return current_; }

    // Fills the picture with one colour at once (the paint manager's clears go through here).
    void Fill(Color color);

private:
    std::shared_ptr<Texture2D> current_;
};

}  // namespace engine::kits
