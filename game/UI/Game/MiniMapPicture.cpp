/*
 * Renders meshes from above on the CPU and slices the result into sprites. Draw scales each mesh's
 * vertices from world x and z to pixels while keeping world y as height, then hands the triangles
 * to a Raster, which settles overlaps by height. Tiles works on any finished picture and copies
 * its pixels, so the sprites don't depend on the source texture afterwards. Both count rows from
 * the bottom.
 */
#include "UI/Game/MiniMapPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace {
using engine::Vector2;
using engine::Vector3;

// A colour buffer with a height buffer of the same size, both indexed by z * width + x. Because
// the height test decides each pixel, meshes can be drawn in any order, except where surfaces are
// equally high.
struct Raster {
    int width, height;
    std::vector<engine::Color32> pixels;
    std::vector<float> heights;

    // Fills the triangle's pixels (by their centres) that lie lower than its surface there.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, engine::Color32 color) {
        // Twice the signed area. Its sign follows the winding, and dividing the weights by it
        // cancels that sign, so triangles facing either way are filled.
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        // A triangle seen edge-on, such as a vertical wall, covers no ground and would cause a
        // division by almost zero below.
        if (std::fabs(area) < 1e-12f) return;
        // The bounding box is clamped to the picture, so parts of a mesh outside the rectangle
        // never index outside the buffers.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int z0 = std::max(0, static_cast<int>(std::floor(std::min({a.z, b.z, c.z}))));
        const int z1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.z, b.z, c.z}))));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, pz = z + 0.5f;
                // Barycentric weights of the pixel's centre; a negative one means it lies outside.
                // For a (0,0), b (4,0), c (0,4) and pixel (1,1), the centre is (1.5,1.5) and the
                // weights are 0.25, 0.375 and 0.375.
                const float wa = ((b.x - px) * (c.z - pz) - (c.x - px) * (b.z - pz)) / area;
                const float wb = ((c.x - px) * (a.z - pz) - (a.x - px) * (c.z - pz)) / area;
                const float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float y = wa * a.y + wb * b.y + wc * c.y;
                const size_t i = static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x);
                // At equal height the later triangle wins.
                if (y < heights[i]) continue;
                heights[i] = y;
                pixels[i] = color;
            }
    }
};
}  // namespace

std::shared_ptr<engine::Texture2D> MiniMapPicture::Draw(const engine::GameObject& root, Vector2 min,
                                                        Vector2 max, int width, int height) {
    // Pixels that no triangle covers stay opaque black; starting at minus infinity lets any finite
    // height win the first test.
    Raster raster{width, height,
                  std::vector<engine::Color32>(static_cast<size_t>(width) * static_cast<size_t>(height),
                                               engine::Color32{0, 0, 0, 255}),
                  std::vector<float>(static_cast<size_t>(width) * static_cast<size_t>(height),
                                     -std::numeric_limits<float>::infinity())};
    // Pixels per world unit: from -100 to 100 over 400 pixels gives 2, so x = -50 lands on 100. An
    // empty range gives 0, which flattens every triangle to no area, so nothing is drawn.
    const float sx = max.x > min.x ? width / (max.x - min.x) : 0;
    const float sz = max.y > min.y ? height / (max.y - min.y) : 0;
    for (const engine::MeshFilter* filter : root.GetComponentsInChildren<engine::MeshFilter>()) {
        const auto& mesh = filter->sharedMesh();
        const auto* renderer = filter->gameObject().GetComponent<engine::Renderer>();
        if (!mesh || !renderer) continue;
        const engine::Transform& at = filter->transform();
        std::vector<Vector3> points;
        points.reserve(mesh->vertices().size());
        for (const Vector3& v : mesh->vertices()) {
            const Vector3 w = at.TransformPoint(v);
            points.push_back({(w.x - min.x) * sx, w.y, (w.z - min.y) * sz});
        }
        const auto& materials = renderer->sharedMaterials();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // Submeshes beyond the last material reuse it: three submeshes with two materials take
            // slots 0, 1 and 1.
            const size_t slot =
                std::min(static_cast<size_t>(s), materials.empty() ? 0 : materials.size() - 1);
            const engine::Color color =
                materials.empty() || !materials[slot] ? engine::Color::white() : materials[slot]->color();
            // Alpha is forced to 1, so see-through materials are drawn solid.
            const engine::Color32 drawn = engine::Color32::From({color.r, color.g, color.b, 1});
            const auto& triangles = mesh->GetTriangles(s);
            for (size_t t = 0; t + 2 < triangles.size(); t += 3)
                raster.Triangle(points[static_cast<size_t>(triangles[t])],
                                points[static_cast<size_t>(triangles[t + 1])],
                                points[static_cast<size_t>(triangles[t + 2])], drawn);
        }
    }
    auto picture = std::make_shared<engine::Texture2D>(width, height);
    picture->SetPixels32(std::move(raster.pixels));
    picture->Apply();
    return picture;
}

std::vector<std::vector<engine::ui::SpriteHandle>> MiniMapPicture::Tiles(const engine::Texture2D& picture,
                                                                         const std::string& name, int columns,
                                                                         int rows) {
    std::vector<std::vector<engine::ui::SpriteHandle>> tiles;
    if (columns <= 0 || rows <= 0) return tiles;
    // Whole-number division drops leftover pixels at the right and top: 1000 pixels in 3 columns
    // give tiles 333 wide, and the last pixel column is unused.
    const int w = picture.width() / columns, h = picture.height() / rows;
    for (int r = 0; r < rows; ++r) {
        auto& row = tiles.emplace_back();
        for (int c = 0; c < columns; ++c) {
            auto tile = std::make_shared<engine::Texture2D>(w, h);
            std::vector<engine::Color32> pixels;
            pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) pixels.push_back(picture.GetPixel32(c * w + x, r * h + y));
            tile->SetPixels32(std::move(pixels));
            tile->Apply();
            const std::string tileName = name + "_" + std::to_string(r) + "_" + std::to_string(c);
            row.push_back(std::make_shared<const engine::ui::Sprite>(engine::ui::Sprite{
                tileName, {static_cast<float>(w), static_cast<float>(h)}, std::move(tile)}));
        }
    }
    return tiles;
}
