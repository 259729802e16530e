#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/kits/DecalPainter.h"
#include "engine/render/Renderer.h"

// Shows the sticker being edited where its decal stands: a flat picture on the body's surface that
// follows the decal's size, picture (or a text sticker's shape) and colour. The decal itself paints
// only when baked.
class StickerDecalPreview : public engine::Component {
public:
    engine::Ref<engine::kits::DecalPainter> decal;
    // A unit square in the decal's x-y plane.
    engine::Ref<engine::Renderer> picture;

    void LateUpdate() override;
};
