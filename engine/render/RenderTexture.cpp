/*
 * Makes its colour picture on demand and drops it on Release, raising the revision whenever the
 * picture appears, is filled or is released.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), depth_(depth), format_(format) {}

bool RenderTexture::Create() {
    // A repeated call keeps the existing picture and its contents.
    if (!colour_) {
        colour_ = std::make_unique<Texture2D>(width(), height());
        BumpRevision();
    }
    return true;
}

void RenderTexture::Release() {
    colour_.reset();
    BumpRevision();
}

void RenderTexture::Clear(Color color) {
    Create();
    colour_->Fill(Color32::From(color));
    BumpRevision();
}

}  // namespace engine
