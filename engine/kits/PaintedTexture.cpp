/*
 * Creates the picture once, so a second Activate keeps what was painted, and fills it; Fill
 * without a picture does nothing.
 */
#include "engine/kits/PaintedTexture.h"

#include "engine/core/GameObject.h"

namespace engine::kits {

void PaintedTexture::Activate() {
    if (current_) return;
    current_ = std::make_shared<Texture2D>(width, height);
    current_->SetName(gameObject().name() + " " + property);
    Fill(kFreshColor);
}

void PaintedTexture::Fill(Color color) {
    if (!current_) return;
    current_->Fill(Color32::From(color));
    current_->Apply();
}

}  // namespace engine::kits
