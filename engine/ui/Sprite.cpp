/*
 * Loads a PNG from the resources into a shared, immutable sprite that takes its size from the
 * decoded texture.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::ui {

SpriteHandle LoadSprite(const std::string& resourcePath) {
    auto file = Resources::Locate(resourcePath);
    std::shared_ptr<Texture2D> texture;
    if (file && file->extension() == ".png") texture = Texture2D::LoadFromFile(*file);
    // A missing file, another extension and a failed decode all arrive here as a null texture.
    if (!texture) {
        Log::Error("LoadSprite: no picture at " + resourcePath);
        return nullptr;
    }
    texture->SetName(resourcePath);
    Vector2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return std::make_shared<const Sprite>(Sprite{resourcePath, size, std::move(texture)});
}

}  // namespace engine::ui
