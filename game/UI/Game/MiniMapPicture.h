#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

// The mini-map's picture of a map: the view from straight above of the meshes under the map's
// root (ground, roads, buildings, barriers), each pixel in the colour of the highest surface there,
// cut into the tiles the mini-map lays out.
class MiniMapPicture {
public:
    // The ground rectangle from `min` to `max` (world x and z) drawn into width x height pixels;
    // row 0 is the rectangle's lowest z.
    static std::shared_ptr<engine::Texture2D> Draw(const engine::GameObject& root, engine::Vector2 min,
                                                   engine::Vector2 max, int width, int height);
    // The picture cut into rows x columns tiles named "<name>_<row>_<column>", rows from the bottom.
    static std::vector<std::vector<engine::ui::SpriteHandle>> Tiles(const engine::Texture2D& picture,
                                                                    const std::string& name, int columns,
                                                                    int rows);
};
