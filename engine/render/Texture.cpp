/*
 * Keeps a texture's size at least 1 x 1 and raises the revision whenever the size is set.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(int width, int height) {
    Resize(width, height);
}

void Texture::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    ++revision_;
}

}  // namespace engine
