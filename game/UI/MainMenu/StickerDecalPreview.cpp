/*
 * Copies the decal's scale, picture and colour to the preview's renderer on every late update, so
 * edits appear without any notification.
 */
#include "UI/MainMenu/StickerDecalPreview.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

void StickerDecalPreview::LateUpdate() {
    if (!decal || !picture) return;
    picture->transform().SetLocalScale({decal->scale.x, decal->scale.y, 1});
    const std::shared_ptr<engine::Material> material = picture->material();
    if (!material) return;
    // The shape is used only when the decal has no texture.
    const auto& shown = decal->texture ? decal->texture : decal->shape;
    // The material only reads the picture; the decal keeps it unchanged.
    material->SetMainTexture(std::const_pointer_cast<engine::Texture>(shown));
    material->SetColor(decal->color);
}
