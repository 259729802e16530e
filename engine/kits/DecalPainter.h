#pragma once
// The mesh-painting kit's decal painter: a box in front of its object that projects a picture along
// the object's forward axis onto the paintable meshes it reaches.
//
// The box is `scale` wide (x), high (y) and deep (z), centred on the object and turned with it. A
// surface inside the box that faces the painter takes the picture: the picture's u runs along the
// painter's x axis and v along its y axis, tinted by `color`, its alpha multiplied by the alpha of
// the shape mask at the same place. Without a texture the picture is plain white; without a shape
// every place of the box counts fully.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace engine::kits {

class DecalPainter : public Component {
public:
    Vector3 scale = Vector3::one();
    Color color = Color::white();
    // A Texture2D, or a RenderTexture whose colour buffer is read when the paint is drawn.
    std::shared_ptr<const Texture> texture;
    std::shared_ptr<const Texture> shape;

    // The nearby hit: queues a paint of the decal as it stands now onto every activated paintable,
    // drawn at the paint manager's next Process.
    void PaintNearby();
};

}  // namespace engine::kits
