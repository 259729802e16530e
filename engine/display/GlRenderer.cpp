/*
 * Draws a frame with OpenGL: the meshes the main camera sees, then the texts and canvases standing
 * in the world, then the screen's interface. Meshes and textures are copied to the GPU on first
 * use and again when their revision moves, and Sweep drops the copies whose source is gone. The
 * scene pass leaves its camera matrix and depth buffer behind, which the world's texts need
 * afterwards. Interface quads gather in one list that is drawn when the texture changes or a pass
 * ends. An OpenGL context has to be current from construction to destruction.
 */
#include "engine/display/GlRenderer.h"

// Has to come before the GL headers, which otherwise do not declare newer functions such as
// glCreateShader.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/display/Matrix4.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::display {

namespace {
// The attribute locations 0, 1 and 2 are the ones Upload sets up for position, normal and texture
// coordinate.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec2 texCoord;
void main() {
    worldNormal = mat3(model) * normal;
    texCoord = uv;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";
// One fixed light: a face turned to it gets 0.45 + 0.55 = 1.0, a face turned away keeps 0.45.
// Emission is added after the light, so it glows in the shade too. A decal picture covers the tint
// by its own alpha, and the result keeps the tint's alpha.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 worldNormal;
in vec2 texCoord;
uniform vec4 tint;
uniform sampler2D mainTexture;
uniform vec4 emission;
uniform int lit;
uniform int decal;
out vec4 colour;
void main() {
    vec4 t = texture(mainTexture, texCoord);
    // A car's paint carries its baked stickers as a picture over the paint colour.
    vec4 albedo = decal == 1 ? vec4(mix(tint.rgb, t.rgb, t.a), tint.a) : tint * t;
    float light = 1.0;
    if (lit == 1) {
        vec3 n = normalize(worldNormal);
        light = 0.45 + 0.55 * max(dot(n, normalize(vec3(0.35, 0.85, -0.4))), 0.0);
    }
    colour = vec4(albedo.rgb * light + emission.rgb, albedo.a);
}
)";
// Takes framebuffer pixels with the origin at the bottom left: x = 320 in a viewport 1280 wide
// becomes -0.5. The depth passes unchanged, because Project has already divided it by w.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
uniform vec2 viewport;
out vec2 texCoord;
out vec4 colour;
void main() {
    texCoord = uv;
    colour = tint;
    gl_Position = vec4(position.xy / viewport * 2.0 - 1.0, position.z, 1.0);
}
)";
// The glyph atlas has a single channel, so for texts the red value scales the alpha and the colour
// comes from the vertex alone.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 texCoord;
in vec4 colour;
uniform sampler2D picture;
uniform int coverage;
out vec4 result;
void main() {
    vec4 t = texture(picture, texCoord);
    result = coverage == 1 ? vec4(colour.rgb, colour.a * t.r) : colour * t;
}
)";

unsigned Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // The driver's own message goes into the exception, as the compile status alone says
        // nothing about the cause.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("GlRenderer: a shader does not build: ") + log);
    }
    return shader;
}

unsigned Program(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Shaders still attached are only marked here; OpenGL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("GlRenderer: a shader program does not link");
    return program;
}

// The CPU picture behind a texture: a Texture2D's own, a render texture's colour buffer.
const Texture2D* PixelsOf(const Texture* texture) {
    if (auto* t2 = dynamic_cast<const Texture2D*>(texture)) return t2;
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) return rt->colorBuffer();
    // TextureOf draws a texture without CPU pixels as plain white.
    return nullptr;
}

std::string FontFile(const std::string& resource) {
    auto font = Resources::Load<ui::Font>(resource);
    return font ? font->regular : std::string();
}

// Texts as drawn: words wrapped to the width, lines cut at line breaks.
std::vector<std::u32string> WrapLines(const std::u32string& text, float width, GlyphAtlas& atlas,
                                      const std::string& face, int size, float spacing) {
    // Starts with one line, so an empty text still gives one empty line.
    std::vector<std::u32string> lines(1);
    float lineWidth = 0;
    size_t lastSpace = std::u32string::npos;
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
            lineWidth = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        const GlyphAtlas::Glyph* g = atlas.Find(face, size, c);
        const float advance = (g ? g->advance : 0) + spacing;
        // A line that is still empty takes any character, so a glyph wider than the width does not
        // break for ever. Spaces do not start a new line and may hang over the edge.
        if (lineWidth + advance > width && !lines.back().empty() && c != U' ') {
            std::u32string& line = lines.back();
            std::u32string carried;
            // The unfinished word moves down with the break. With room for 9 equal characters,
            // "hello world" breaks at the "l": the line is cut to "hello" and "wor" starts the
            // next one. A word without a space before it is split where it stands.
            if (lastSpace != std::u32string::npos) {
                carried = line.substr(lastSpace + 1);
                line.erase(lastSpace);
            }
            lines.push_back(carried);
            lineWidth = 0;
            for (char32_t k : carried)
                if (const auto* kg = atlas.Find(face, size, k)) lineWidth += kg->advance + spacing;
            // The stored index belonged to the line just closed, and the carried word holds no
            // space.
            lastSpace = std::u32string::npos;
        }
        // Taken before the character is appended, so it is the index of the space itself.
        if (c == U' ') lastSpace = lines.back().size();
        lines.back().push_back(c);
        lineWidth += advance;
    }
    return lines;
}
}  // namespace

// A mesh's copy on the GPU. The weak pointer tells whether the mesh still lives without keeping it
// alive, and the starting revision of all ones makes the first Upload fill the buffers. The copy
// owns its OpenGL names, so it must be destroyed while the context is current.
struct GlRenderer::GpuMesh {
    std::weak_ptr<Mesh> source;
    std::uint64_t revision = ~0ull;
    GLuint vao = 0, vbo = 0, ebo = 0;
    // First index and count of each sub-mesh.
    std::vector<std::pair<int, int>> subMeshes;
    bool hasNormals = false;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

// A texture's copy on the GPU, owned like a mesh's. The pixel pointer is kept for comparison, so
// that a render texture that changes its colour buffer is uploaded again.
struct GlRenderer::GpuTexture {
    std::weak_ptr<const Texture> source;
    std::uint64_t revision = ~0ull;
    const Texture2D* pixels = nullptr;
    GLuint name = 0;
    ~GpuTexture() { glDeleteTextures(1, &name); }
};

GlRenderer::GlRenderer()
    // Devanagari comes from a font of the interface alone: the sticker fonts under Fonts/ are generated.
    : atlas_({FontFile("Fonts/DejaVuSans"), FontFile("InterfaceFonts/LohitDevanagari")}),
      defaultFont_(FontFile("Fonts/DejaVuSans")) {
    // Both programs throw when they do not build, which ends the construction.
    meshProgram_ = Program(kMeshVertex, kMeshFragment);
    uiProgram_ = Program(kUiVertex, kUiFragment);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    // The vertex array remembers the layout and the buffer set below: nine floats for each vertex,
    // with the position at 0, the picture's coordinates at 3 and the colour at 5.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // Stands in where there is no picture: multiplying by white leaves the tint as it is.
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Gets its filters now and its pixels in DrawInterface, once the frame's glyphs are known.
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlRenderer::~GlRenderer() {
    // Clearing the caches runs the destructors of the copies, which delete their OpenGL names.
    meshes_.clear();
    textures_.clear();
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &atlasTexture_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(uiProgram_);
}

void GlRenderer::Draw(int width, int height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
    // The counters are for this frame alone.
    drawnMeshes_ = drawnGraphics_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(kSky.r, kSky.g, kSky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scene comes first because the interface pass relies on hasCamera_, viewProjection_ and
    // the depth buffer it leaves.
    DrawScene(width, height);
    DrawInterface(width, height);
    // Last, when no drawing of this frame uses the cached copies any more.
    Sweep();
}

GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    // The key is the mesh's address, which a later mesh may get again; the weak pointer tells the
    // two apart.
    auto& slot = meshes_[mesh.get()];
    if (slot && slot->source.lock() != mesh) slot.reset();  // a new mesh where a dropped one lived
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ebo);
    }
    GpuMesh& gpu = *slot;
    // An unchanged mesh costs no more than this comparison.
    if (gpu.revision == mesh->revision()) return gpu;
    gpu.revision = mesh->revision();
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& uv = mesh->uv();
    // Normals count only when there is one for each vertex. Otherwise an upward one fills the gap
    // in the layout, and DrawScene turns the light off for this mesh.
    gpu.hasNormals = normals.size() == vertices.size();
    std::vector<float> data;
    data.reserve(vertices.size() * 8);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 n = gpu.hasNormals ? normals[i] : Vector3{0, 1, 0};
        // Coordinates that do not match the vertices in number are replaced by (0, 0).
        const Vector2 t = uv.size() == vertices.size() ? uv[i] : Vector2{0, 0};
        data.insert(data.end(), {vertices[i].x, vertices[i].y, vertices[i].z, n.x, n.y, n.z, t.x, t.y});
    }
    std::vector<unsigned> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        // Sub-meshes share one index buffer: with 6 and 3 indices their ranges are (0, 6) and (6,
        // 3).
        gpu.subMeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(tris.size()));
        for (int index : tris) indices.push_back(static_cast<unsigned>(index));
    }
    // Bound before the buffers, because the vertex array records the index buffer and the
    // attribute layout. It is unbound at the end so that later bindings do not change it.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return gpu;
}

unsigned GlRenderer::TextureOf(const std::shared_ptr<const Texture>& texture) {
    // Callers get a name they can bind in every case, white when there is nothing to show.
    if (!texture) return white_;
    const Texture2D* pixels = PixelsOf(texture.get());
    if (!pixels) return white_;
    auto& slot = textures_[texture.get()];
    if (slot && slot->source.lock() != texture) slot.reset();
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        slot->source = texture;
        glGenTextures(1, &slot->name);
        glBindTexture(GL_TEXTURE_2D, slot->name);
        // Set explicitly because OpenGL's default minifying filter expects mipmaps, and none are
        // uploaded here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    GpuTexture& gpu = *slot;
    // A render texture's picture changes without its own revision moving: follow the buffer's.
    const std::uint64_t revision = texture->revision() * 1000003u + pixels->revision();
    // Uploading binds the texture as a side effect, so the callers bind the one they want
    // afterwards.
    if (gpu.revision != revision || gpu.pixels != pixels) {
        gpu.revision = revision;
        gpu.pixels = pixels;
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width(), pixels->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels->GetPixels32().data());
    }
    return gpu.name;
}

void GlRenderer::Sweep() {
    // The iterator comes from erase or std::next, as erasing makes the old one invalid.
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second->source.expired() ? meshes_.erase(it) : std::next(it);
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second->source.expired() ? textures_.erase(it) : std::next(it);
}

void GlRenderer::DrawScene(int width, int height) {
    // Stays false when the scene is not drawn, and then no world texts or world canvases are
    // placed either.
    hasCamera_ = false;
    Camera* camera = Camera::main();
    // A main camera that draws into a texture does not draw into the window.
    if (!camera || camera->targetTexture()) return;
    const Transform& eye = camera->transform();
    // The view is applied to a point first and the projection second, hence this order of factors.
    const Matrix4 viewProjection =
        Matrix4::Perspective(camera->fieldOfView(), static_cast<float>(width) / std::max(height, 1),
                             camera->nearClipPlane(), camera->farClipPlane()) *
        Matrix4::View(eye.position(), eye.rotation());
    // Kept for the interface pass, which projects world texts and canvases with the same matrix.
    viewProjection_ = viewProjection.m;
    hasCamera_ = true;
    glEnable(GL_DEPTH_TEST);
    // Triangles are drawn from both sides, whichever way they are wound.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "viewProjection"), 1, GL_FALSE,
                       viewProjection.m.data());
    const GLint modelAt = glGetUniformLocation(meshProgram_, "model");
    const GLint tintAt = glGetUniformLocation(meshProgram_, "tint");
    const GLint litAt = glGetUniformLocation(meshProgram_, "lit");
    const GLint decalAt = glGetUniformLocation(meshProgram_, "decal");
    const GLint emissionAt = glGetUniformLocation(meshProgram_, "emission");
    // The sampler reads texture unit 0, the unit made active in the next line.
    glUniform1i(glGetUniformLocation(meshProgram_, "mainTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        auto* filter = renderer->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) continue;
        GpuMesh& gpu = Upload(filter->sharedMesh());
        const Transform& t = renderer->transform();
        const Matrix4 model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, model.m.data());
        glBindVertexArray(gpu.vao);
        // The shorter of both lists decides: three sub-meshes with two materials draw the first
        // two.
        const int slots = std::min(renderer->materialCount(), static_cast<int>(gpu.subMeshes.size()));
        for (int s = 0; s < slots; ++s) {
            const Material* material = renderer->sharedMaterials()[static_cast<size_t>(s)].get();
            if (!material || gpu.subMeshes[static_cast<size_t>(s)].second == 0) continue;
            const std::string& shader = material->shader();
            // Lamps shine by themselves; the paint shader lays its sticker picture over the colour.
            const bool lamp = shader == "Curbside/Lamp" || shader == "Curbside/Neon";
            glUniform1i(litAt, gpu.hasNormals && !lamp ? 1 : 0);
            const auto texture = renderer->DrawnTexture(s, Material::kMainTex);
            glUniform1i(decalAt, shader == "Curbside/CarPaint" && texture ? 1 : 0);
            // The defaults change nothing: a white tint keeps the texture's colour, and a clear
            // emission adds zero.
            const Color c = renderer->DrawnColor(s, Material::kColor).value_or(Color::white());
            const Color glow = renderer->DrawnColor(s, "_EmissionColor").value_or(Color::clear());
            glUniform4f(tintAt, c.r, c.g, c.b, c.a);
            glUniform4f(emissionAt, glow.r, glow.g, glow.b, 0);
            glBindTexture(GL_TEXTURE_2D, TextureOf(texture));
            const auto [first, count] = gpu.subMeshes[static_cast<size_t>(s)];
            // The last argument is an offset in bytes: a range starting at index 6 begins at byte
            // 24.
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(unsigned)));
        }
        // Counts renderers, not their sub-meshes.
        ++drawnMeshes_;
    }
    glBindVertexArray(0);
}

void GlRenderer::UseTexture(unsigned texture, bool coverage) {
    if (texture == boundTexture_ && coverage == boundCoverage_) return;
    // The gathered quads belong to the old texture and must be drawn before it is replaced; this
    // also keeps the drawing order.
    Flush();
    boundTexture_ = texture;
    boundCoverage_ = coverage;
}

void GlRenderer::Flush() {
    if (quads_.empty()) return;
    // Bound at every flush, because TextureOf may have bound another texture while uploading.
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    glUniform1i(glGetUniformLocation(uiProgram_, "coverage"), boundCoverage_ ? 1 : 0);
    // Goes into the buffer that DrawInterface has bound, and its program must be in use as well.
    // The storage is given anew each time, so the size may change from batch to batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(UiVertex)), quads_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size()));
    quads_.clear();
}

namespace {
// A point's place on the framebuffer in pixels and its depth, or false behind the camera.
bool Project(const Matrix4& viewProjection, Vector3 p, int width, int height, float& x, float& y,
             float& depth) {
    const auto c = viewProjection.Apply(p);
    // c[3] grows with the distance in front of the camera. The limit keeps points behind it out
    // and the divisions below away from zero.
    if (c[3] <= 0.05f) return false;
    // From -1..1 to pixels: 0.5 after the division, on a framebuffer 1280 wide, gives 0.75 * 1280
    // = 960.
    x = (c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(width);
    y = (c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(height);
    depth = c[2] / c[3];
    return true;
}

bool Project(const Matrix4& viewProjection, Vector3 p, int width, int height, float& x, float& y) {
    float depth = 0;
    return Project(viewProjection, p, width, height, x, y, depth);
}
}  // namespace

void GlRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      Color c) {
    // worldCanvas_ is set only while DrawInterface draws the standing graphics; their quads arrive
    // in canvas units times worldScale_.
    if (worldCanvas_) {
        // From the canvas's units to where the camera sees them.
        Matrix4 viewProjection;
        viewProjection.m = viewProjection_;
        // Undoes the scale the drawing methods applied: 100 units at a scale of 0.5 arrive as 50,
        // and k = 2 makes them 100 again.
        const float k = 1.0f / worldScale_;
        const Vector3 corners[4] = {
            {x0 * k, y0 * k, 0}, {x1 * k, y0 * k, 0}, {x1 * k, y1 * k, 0}, {x0 * k, y1 * k, 0}};
        float xs[4], ys[4], zs[4];
        // One corner behind the camera drops the whole quad, since it has no place on the screen.
        for (int i = 0; i < 4; ++i)
            if (!Project(viewProjection, worldCanvas_->TransformPoint(corners[i]), viewportWidth_,
                         viewportHeight_, xs[i], ys[i], zs[i]))
                return;
        QuadCorners(xs, ys, zs, u0, v0, u1, v1, c);
        return;
    }
    if (clipping_) {
        // Cut to the clip area, the picture's coordinates cut in proportion.
        const float cx0 = std::max(x0, clipX0_), cx1 = std::min(x1, clipX1_);
        const float cy0 = std::max(y0, clipY0_), cy1 = std::min(y1, clipY1_);
        // Drops what lies outside the clip area, and quads without width or height, which would
        // divide by zero below.
        if (cx0 >= cx1 || cy0 >= cy1 || x1 <= x0 || y1 <= y0) return;
        const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
        // The far end is worked out first because it needs the old u0. A quad from 0 to 100 with u
        // from 0 to 1, clipped to 25..75, gets u1 = 0.75 and then u0 = 0.25.
        u1 = u0 + (cx1 - x0) * du;
        u0 = u0 + (cx0 - x0) * du;
        v1 = v0 + (cy1 - y0) * dv;
        v0 = v0 + (cy0 - y0) * dv;
        x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
    }
    // Depth 0 for all corners, as the screen's interface is drawn with the depth test off.
    QuadCorners({x0, x1, x1, x0}, {y0, y0, y1, y1}, {0, 0, 0, 0}, u0, v0, u1, v1, c);
}

void GlRenderer::DrawInterface(int width, int height) {
    std::vector<ui::Graphic*> graphics, standing;
    for (ui::Graphic* g : FindObjectsOfType<ui::Graphic>()) {
        // The canvases above a graphic decide which list it joins: one standing in the world is
        // projected, the others lie flat on the screen.
        const ui::Canvas::Chain canvases = ui::Canvas::Above(g->gameObject());
        if (g->IsDrawn(canvases) && g->effectiveAlpha() > 0)
            (canvases.world() ? standing : graphics).push_back(g);
    }
    // Later quads cover earlier ones, so the order of the lists is the order of the layers.
    ui::GraphicRaycaster::SortByDrawOrder(graphics);
    ui::GraphicRaycaster::SortByDrawOrder(standing);

    atlas_.BeginFrame();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(glGetUniformLocation(uiProgram_, "viewport"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(uiProgram_, "picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    // Has to stay bound through the pass, since Flush uploads to the bound array buffer.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // No generated texture has the name 0, so the first UseTexture of the frame takes effect.
    boundTexture_ = 0;
    // The interface is laid out on the screen the engine reports (the reference resolution) and
    // scaled to the window.
    const float scale = static_cast<float>(height) / std::max(Screen::height(), 1);
    // Every glyph of the frame first, so that the atlas goes to the GPU once.
    const std::vector<WorldText> worldTexts = VisibleWorldTexts(width, height);
    const std::vector<WorldGraphic> worldGraphics = PlaceWorldGraphics(standing, width, height);
    for (const WorldText& w : worldTexts)
        for (char32_t ch : DecodeUtf8(w.text->text())) atlas_.Find(defaultFont_, w.size, ch);
    // Uses the same face and rounded size as DrawText; a glyph first asked for while drawing would
    // be missing from the uploaded atlas. Font size 24 in a window 720 high, at a scale of 2/3,
    // asks for 16 pixels.
    auto glyphsOf = [this](ui::Graphic& g, float at) {
        if (auto* text = dynamic_cast<ui::Text*>(&g)) {
            const int size = std::max(1, static_cast<int>(text->fontSize() * at + 0.5f));
            const std::string& face = FaceOf(*text);
            for (char32_t ch : DecodeUtf8(text->visibleText())) atlas_.Find(face, size, ch);
        }
    };
    for (const WorldGraphic& w : worldGraphics) glyphsOf(*w.graphic, w.scale);
    for (ui::Graphic* g : graphics) glyphsOf(*g, scale);
    // The atlas is uploaded only in frames that brought new glyphs.
    if (atlasRevision_ != atlas_.revision()) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        // One byte per pixel: the default alignment of 4 would expect padding after rows whose
        // width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas_.pixels().data());
        atlasRevision_ = atlas_.revision();
    }
    // What stands in the world (its texts and the canvases there) lies under the interface, and
    // behind what stands before it in the scene: tested against the scene's depth, which it leaves
    // as it is.
    if (!worldTexts.empty() || !worldGraphics.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The depth test stays on but writes are off, so these see-through quads do not hide one
        // another.
        glDepthMask(GL_FALSE);
        for (const WorldText& w : worldTexts) DrawWorldText(w, width, height);
        for (const WorldGraphic& w : worldGraphics) {
            // Sends the quads of DrawGraphic through the canvas's transform until the pointer is
            // cleared.
            worldCanvas_ = w.canvas;
            worldScale_ = w.scale;
            DrawGraphic(*w.graphic, w.scale);
        }
        worldCanvas_ = nullptr;
        // Draws what is left while the depth test is still on; the first interface quad would
        // otherwise flush it with the wrong state.
        Flush();
        // The mask also governs glClear: left off, the next frame could not clear its depth
        // buffer.
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    for (ui::Graphic* g : graphics) {
        const std::optional<ui::Rect> clip = ui::RectMask2D::ClipOf(g->gameObject());
        clipping_ = clip.has_value();
        if (clip) {
            // A mask without area hides the graphic completely.
            if (clip->width <= 0 || clip->height <= 0) continue;
            // Scaled like the graphics, so that Quad compares framebuffer pixels with framebuffer
            // pixels.
            clipX0_ = clip->xMin() * scale, clipY0_ = clip->yMin() * scale;
            clipX1_ = clip->xMax() * scale, clipY1_ = clip->yMax() * scale;
        }
        DrawGraphic(*g, scale);
    }
    clipping_ = false;
    // The last batch has no texture change after it to draw it.
    Flush();
    glBindVertexArray(0);
}

void GlRenderer::DrawGraphic(ui::Graphic& graphic, float scale) {
    if (auto* image = dynamic_cast<ui::Image*>(&graphic))
        DrawImage(*image, scale);
    else if (auto* text = dynamic_cast<ui::Text*>(&graphic))
        DrawText(*text, scale);
    else
        return;
    ++drawnGraphics_;
}

std::vector<GlRenderer::WorldGraphic> GlRenderer::PlaceWorldGraphics(
    const std::vector<ui::Graphic*>& graphics, int width, int height) const {
    std::vector<WorldGraphic> out;
    // Without a camera drawn this frame, viewProjection_ would be out of date.
    if (!hasCamera_) return out;
    Matrix4 viewProjection;
    viewProjection.m = viewProjection_;
    for (ui::Graphic* g : graphics) {
        // Not null here: DrawInterface puts only graphics under a world canvas into this list.
        const ui::Canvas* canvas = ui::Canvas::Above(g->gameObject()).world();
        const Transform& t = canvas->transform();
        // Pixels on the framebuffer per unit of the canvas, where it stands.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!Project(viewProjection, t.position(), width, height, x0, y0) ||
            !Project(viewProjection, t.TransformPoint({0, 1, 0}), width, height, x1, y1))
            continue;
        // The screen length of one canvas unit, measured upwards from the canvas's origin.
        const float pixels = std::hypot(x1 - x0, y1 - y0);
        // Texts take glyph sizes in steps of 8 pixels up to 96, as the world's texts do.
        float scale = pixels;
        if (auto* text = dynamic_cast<ui::Text*>(g); text && text->fontSize() > 0) {
            const float glyph = text->fontSize() * pixels;
            // Smaller letters could not be read, and they would take up room in the atlas.
            if (glyph < 3) continue;
            const int size = std::clamp(static_cast<int>(glyph / 8 + 0.5f) * 8, 8, 96);
            // The scale is bent so that DrawText arrives at the stepped size: font size 20 at 1.3
            // pixels per unit is 26, which steps to 24 and a scale of 1.2. Quad divides by the
            // same scale, so the text's place and size in the world do not change.
            scale = static_cast<float>(size) / text->fontSize();
        }
        if (scale <= 0) continue;
        out.push_back({g, &t, scale});
    }
    return out;
}

void GlRenderer::DrawImage(const ui::Image& image, float scale) {
    const ui::Rect r = image.rectTransform().rect();
    Color c = image.color();
    // The effective alpha replaces the colour's own, as it does for texts.
    c.a = image.effectiveAlpha();
    const auto& sprite = image.sprite();
    // An image without a sprite becomes a plain rectangle in its colour.
    UseTexture(sprite && sprite->texture ? TextureOf(sprite->texture) : white_, false);
    // Filled from the left by the fill amount.
    const float fill = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    // The width and the right texture coordinate shrink together, so a fill of 0.25 shows the left
    // quarter of the picture rather than a squeezed whole.
    Quad(r.x * scale, r.y * scale, (r.x + r.width * fill) * scale, r.yMax() * scale, 0, 0, fill, 1, c);
}

const std::string& GlRenderer::FaceOf(const ui::Text& text) const {
    const bool bold = text.fontStyle() & ui::Text::kBold, italic = text.fontStyle() & ui::Text::kItalic;
    // A text without a font falls back to the default face, whatever its style.
    return text.font() ? text.font()->FaceFile(bold, italic) : defaultFont_;
}

void GlRenderer::DrawText(const ui::Text& text, float scale) {
    const std::u32string visible = DecodeUtf8(text.visibleText());
    if (visible.empty()) return;
    const ui::Rect r = text.rectTransform().rect();
    const std::string& face = FaceOf(text);
    const int size = std::max(1, static_cast<int>(text.fontSize() * scale + 0.5f));
    // Character spacing is in hundredths of the glyph size: 5 at 40 pixels adds 2 pixels after
    // each character.
    const float spacing = text.characterSpacing() / 100.0f * static_cast<float>(size);
    const auto lines = WrapLines(visible, r.width * scale, atlas_, face, size, spacing);
    const float lineHeight = atlas_.LineHeight(face, size);
    const float ascender = atlas_.Ascender(face, size);
    Color c = text.color();
    c.a = text.effectiveAlpha();
    // Centred in the rectangle, both ways.
    float top = r.center().y * scale + lineHeight * static_cast<float>(lines.size()) * 0.5f;
    UseTexture(atlasTexture_, true);
    constexpr float inv = 1.0f / GlyphAtlas::kSize;
    for (const auto& line : lines) {
        // Added up with the same steps the pen takes below, so that each line is centred by
        // itself.
        float width = 0;
        for (char32_t ch : line)
            if (const auto* g = atlas_.Find(face, size, ch)) width += g->advance + spacing;
        float pen = r.center().x * scale - width * 0.5f;
        // y grows upwards, so the baseline lies below the line's top by the ascender.
        const float baseline = top - ascender;
        for (char32_t ch : line) {
            const auto* g = atlas_.Find(face, size, ch);
            if (!g) continue;
            // A space has no picture but still moves the pen.
            if (g->width > 0) {
                const float x0 = pen + static_cast<float>(g->bearingX),
                            y1 = baseline + static_cast<float>(g->bearingY);
                // The atlas's rows run from the top down, so the lower edge of the quad takes the
                // larger v, y + height.
                Quad(x0, y1 - static_cast<float>(g->height), x0 + static_cast<float>(g->width), y1,
                     static_cast<float>(g->x) * inv, static_cast<float>(g->y + g->height) * inv,
                     static_cast<float>(g->x + g->width) * inv, static_cast<float>(g->y) * inv, c);
            }
            pen += g->advance + spacing;
        }
        top -= lineHeight;
    }
}

std::vector<GlRenderer::WorldText> GlRenderer::VisibleWorldTexts(int width, int height) {
    std::vector<WorldText> out;
    // Relies on DrawScene having run earlier in the same frame.
    if (!hasCamera_) return out;
    Matrix4 viewProjection;
    viewProjection.m = viewProjection_;
    for (TextMesh* text : FindObjectsOfType<TextMesh>()) {
        if (!text->enabled() || text->text().empty()) continue;
        const Transform& t = text->transform();
        // The height of one line in the world, projected below to see how many pixels it covers.
        const float lineMetres = text->characterSize() * t.lossyScale().y;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!Project(viewProjection, t.position(), width, height, x0, y0) ||
            !Project(viewProjection, t.position() + t.up() * lineMetres, width, height, x1, y1))
            continue;
        const float pixels = std::hypot(x1 - x0, y1 - y0);
        if (pixels < 3) continue;
        // Few glyph sizes, so the atlas keeps its room: steps of 8 pixels up to 96.
        const int size = std::clamp(static_cast<int>(pixels / 8 + 0.5f) * 8, 8, 96);
        out.push_back({text, size});
    }
    return out;
}

void GlRenderer::QuadCorners(const float (&x)[4], const float (&y)[4], const float (&z)[4], float u0,
                             float v0, float u1, float v1, Color c) {
    // The corners run from the lower left to the lower right, upper right and upper left; v0
    // belongs to the lower edge.
    const UiVertex a{x[0], y[0], z[0], u0, v0, c.r, c.g, c.b, c.a},
        b{x[1], y[1], z[1], u1, v0, c.r, c.g, c.b, c.a}, d{x[2], y[2], z[2], u1, v1, c.r, c.g, c.b, c.a},
        e{x[3], y[3], z[3], u0, v1, c.r, c.g, c.b, c.a};
    // Two triangles sharing the diagonal from a to d, six vertices without an index buffer.
    quads_.insert(quads_.end(), {a, b, d, a, d, e});
}

void GlRenderer::DrawWorldText(const WorldText& w, int width, int height) {
    const TextMesh& text = *w.text;
    const std::u32string visible = DecodeUtf8(text.text());
    Matrix4 viewProjection;
    viewProjection.m = viewProjection_;
    const Transform& t = text.transform();
    const float lineHeight = atlas_.LineHeight(defaultFont_, w.size);
    const float ascender = atlas_.Ascender(defaultFont_, w.size);
    // Leaves before the division below when the face gives no line height.
    if (lineHeight <= 0) return;
    // Metres per glyph pixel along the text's own axes.
    const Vector3 scale = t.lossyScale();
    // A character size of 0.5 at a line height of 50 pixels makes one glyph pixel 0.01 long.
    const float metres = text.characterSize() / lineHeight;
    const Vector3 right = t.right() * (metres * scale.x), up = t.up() * (metres * scale.y);
    // Lines end only at line breaks here; a world text has no rectangle to wrap to.
    std::vector<std::u32string> lines(1);
    for (char32_t ch : visible) {
        if (ch == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(ch);
    }
    // The anchors are numbered row by row, three to a row: 5 gives column 1 and row 0.5, the
    // middle of the right edge.
    const int anchor = static_cast<int>(text.anchor());
    const float column = static_cast<float>(anchor % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(anchor / 3) * 0.5f;     // 0 upper, 0.5 middle, 1 lower
    // With two lines of 40 pixels the text starts at 0 and hangs down for an upper anchor, at 40
    // for a middle one and at 80 for a lower one.
    float top = lineHeight * static_cast<float>(lines.size()) * row;
    UseTexture(atlasTexture_, true);
    constexpr float inv = 1.0f / GlyphAtlas::kSize;
    for (const auto& line : lines) {
        float lineWidth = 0;
        for (char32_t ch : line)
            if (const auto* g = atlas_.Find(defaultFont_, w.size, ch)) lineWidth += g->advance;
        // Shifts the line left by none, half or all of its width, so each line is aligned by
        // itself.
        float pen = -lineWidth * column;
        const float baseline = top - ascender;
        for (char32_t ch : line) {
            const auto* g = atlas_.Find(defaultFont_, w.size, ch);
            if (!g) continue;
            if (g->width > 0) {
                const float gx0 = pen + static_cast<float>(g->bearingX),
                            gy1 = baseline + static_cast<float>(g->bearingY);
                const float gx1 = gx0 + static_cast<float>(g->width),
                            gy0 = gy1 - static_cast<float>(g->height);
                // Pixel offsets along the text's own axes, in the corner order QuadCorners
                // expects.
                const Vector3 corners[4] = {
                    t.position() + right * gx0 + up * gy0, t.position() + right * gx1 + up * gy0,
                    t.position() + right * gx1 + up * gy1, t.position() + right * gx0 + up * gy1};
                float xs[4], ys[4], zs[4];
                bool seen = true;
                for (int k = 0; k < 4; ++k)
                    seen = seen && Project(viewProjection, corners[k], width, height, xs[k], ys[k], zs[k]);
                // Only the glyph with a corner behind the camera is left out; the pen moves on and
                // the others keep their places.
                if (seen)
                    QuadCorners(xs, ys, zs, static_cast<float>(g->x) * inv,
                                static_cast<float>(g->y + g->height) * inv,
                                static_cast<float>(g->x + g->width) * inv, static_cast<float>(g->y) * inv,
                                text.color());
            }
            pen += g->advance;
        }
        top -= lineHeight;
    }
    // Counts the whole text once, even when some of its glyphs were left out.
    ++drawnGraphics_;
}

}  // namespace engine::display
