#pragma once
// A picture an Image shows: a name, a size in pixels and, for pictures read from the built-in
// resources, the decoded pixels a front end draws.
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

struct Sprite {
    std::string name;
    Vector2 size;
    std::shared_ptr<const Texture2D> texture;
};

using SpriteHandle = std::shared_ptr<const Sprite>;

inline SpriteHandle MakeSprite(std::string name, Vector2 size = {0, 0}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), size, nullptr});
}

// The PNG picture at a resource path ("CarIcons/Golf" reads content/Resources/CarIcons/Golf.png),
// named by the path; none (and an error line) when there is no such picture or it does not decode.
SpriteHandle LoadSprite(const std::string& resourcePath);

}  // namespace engine::ui
