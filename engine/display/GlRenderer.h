#pragma once
// Draws the engine's render and interface models with OpenGL 3.3 (core profile) into the current
// context: the main camera's view of every mesh renderer (each material slot's colour and main
// texture, lit by one sun), then every drawn interface graphic in draw order (images with their
// sprites, texts with FreeType glyphs), laid out on the reference resolution and scaled to the
// window. GPU copies of meshes and textures follow their revisions and go when the model drops them.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/GlyphAtlas.h"
#include "engine/math/Color.h"

namespace engine {
class Mesh;
class TextMesh;
class Texture;
class Texture2D;
class Transform;
}  // namespace engine

namespace engine::ui {
class Graphic;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::display {

class GlRenderer {
public:
    // Needs a current OpenGL 3.3 context; throws std::runtime_error when a shader does not build.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // One frame into a framebuffer of this size in pixels.
    void Draw(int width, int height);

    // What the last frame drew: meshes and interface graphics.
    int drawnMeshes() const { return drawnMeshes_; }
    int drawnGraphics() const { return drawnGraphics_; }

    static constexpr Color kSky{0.53f, 0.71f, 0.88f, 1.0f};

private:
    struct GpuMesh;
    struct GpuTexture;
    // A corner in framebuffer pixels with its depth (-1 near .. 1 far; the interface's is 0 and
    // drawn without the depth test).
    struct UiVertex {
        float x, y, z, u, v, r, g, b, a;
    };

    void DrawScene(int width, int height);
    void DrawInterface(int width, int height);
    void DrawImage(const ui::Image& image, float scale);
    void DrawText(const ui::Text& text, float scale);
    // A world text laid out at its glyph size and each glyph's corners projected by the camera.
    struct WorldText {
        const TextMesh* text;
        int size;
    };
    std::vector<WorldText> VisibleWorldTexts(int width, int height);
    void DrawWorldText(const WorldText& text, int width, int height);
    // An interface element on a canvas in the world, laid out at `scale` framebuffer pixels per unit
    // of its canvas (as seen from the camera, in steps that keep the glyph sizes few).
    struct WorldGraphic {
        ui::Graphic* graphic;
        const Transform* canvas;
        float scale;
    };
    std::vector<WorldGraphic> PlaceWorldGraphics(const std::vector<ui::Graphic*>& graphics, int width,
                                                 int height) const;
    void DrawGraphic(ui::Graphic& graphic, float scale);
    void QuadCorners(const float (&x)[4], const float (&y)[4], const float (&z)[4], float u0, float v0,
                     float u1, float v1, Color c);
    const std::string& FaceOf(const ui::Text& text) const;
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c);
    // Draws the quads gathered so far with the bound texture.
    void Flush();
    void UseTexture(unsigned texture, bool coverage);
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    unsigned TextureOf(const std::shared_ptr<const Texture>& texture);
    void Sweep();

    unsigned meshProgram_ = 0, uiProgram_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned white_ = 0, atlasTexture_ = 0;
    std::uint64_t atlasRevision_ = 0;
    std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
    GlyphAtlas atlas_;
    std::string defaultFont_;
    std::vector<UiVertex> quads_;
    // The canvas in the world the element being drawn stands on (its quads are projected from it,
    // `worldScale_` layout pixels to one of its units); none for the screen's interface.
    const Transform* worldCanvas_ = nullptr;
    float worldScale_ = 1;
    // The screen area the interface element being drawn is clipped to (its masks), in pixels.
    bool clipping_ = false;
    float clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    unsigned boundTexture_ = 0;
    bool boundCoverage_ = false;
    int viewportWidth_ = 0, viewportHeight_ = 0;
    // The main camera's view and projection of the frame.
    std::array<float, 16> viewProjection_{};
    bool hasCamera_ = false;
    int drawnMeshes_ = 0, drawnGraphics_ = 0;
};

}  // namespace engine::display
