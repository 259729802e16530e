#pragma once
// A picture an Image shows; headless, it is a name and a size in pixels.
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine::ui {

struct Sprite {
    std::string name;
    Vector2 size;
};

using SpriteHandle = std::shared_ptr<const Sprite>;

inline SpriteHandle MakeSprite(std::string name, Vector2 size = {0, 0}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), size});
}

}  // namespace engine::ui
