#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/kits/DecalPainter.h"
#include "engine/kits/DecalText.h"
#include "engine/kits/PaintManager.h"
#include "engine/kits/Paintable.h"
#include "engine/kits/PaintedTexture.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using namespace engine::kits;

namespace {

// A 2 m square at z = 0 facing -z, its texture coordinates spanning the whole picture: texel (x, y)
// of a 64 x 64 picture lies at world x = (x + 0.5) / 32 - 1, y likewise.
struct PaintedQuad : ::testing::Test {
    engine::testing::TestWorld world;
    GameObject& quad = world.scene().CreateObject("Quad");
    PaintedTexture* texture = nullptr;
    Paintable* paintable = nullptr;

    void SetUp() override {
        auto mesh = std::make_shared<Mesh>("Quad");
        mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
        quad.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        quad.AddComponent<MeshRenderer>();
        paintable = &quad.AddComponent<Paintable>();
        paintable->Activate();
        texture = &quad.AddComponent<PaintedTexture>();
        texture->width = texture->height = 64;
        texture->Activate();
    }

    // A decal 1 m square in front of the quad, looking at it.
    DecalPainter& Decal(const std::string& name) {
        auto& object = world.scene().CreateObject(name);
        object.transform().SetPosition({0, 0, -0.5f});
        auto& decal = object.AddComponent<DecalPainter>();
        decal.scale = {1, 1, 2};
        return decal;
    }
    Color32 At(int x, int y) const { return texture->current()->GetPixel32(x, y); }
};

std::shared_ptr<Texture2D> Picture(int w, int h, Color32 left, Color32 right) {
    auto picture = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture->SetPixel32(x, y, x < w / 2 ? left : right);
    return picture;
}

constexpr Color32 kFresh{255, 255, 255, 0};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

}  // namespace

TEST_F(PaintedQuad, ADecalPaintsOnlyTheTexelsInsideItsBoxOnceTheManagerProcesses) {
    EXPECT_EQ(At(32, 32), kFresh);  // a fresh painted texture is transparent white
    auto& decal = Decal("Flag");
    decal.texture = Picture(2, 2, kRed, kBlue);
    decal.PaintNearby();
    EXPECT_EQ(At(20, 30), kFresh);  // waits for Process
    PaintManager::Get().Process();

    // The box covers world x and y in -0.5..0.5: texels 16 to 47; the picture's left half lands on
    // the quad's left.
    EXPECT_EQ(At(20, 30), kRed);
    EXPECT_EQ(At(40, 30), kBlue);
    EXPECT_EQ(At(16, 16), kRed);
    EXPECT_EQ(At(47, 47), kBlue);
    for (auto [x, y] : {std::pair{15, 30}, {48, 30}, {30, 15}, {30, 48}, {0, 0}}) EXPECT_EQ(At(x, y), kFresh);

    const auto& log = PaintManager::Get().drawLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].painter, "Flag");
    EXPECT_EQ(log[0].target, "Quad");
    EXPECT_EQ(log[0].texels, 32 * 32);  // the shared diagonal is painted once
}

TEST_F(PaintedQuad, TintShapeMaskFacingAndClearsDecideWhatIsPainted) {
    auto& tinted = Decal("Tinted");
    tinted.color = {0, 1, 0, 1};  // a white picture tinted green
    // The mask lets the upper half through only.
    auto mask = std::make_shared<Texture2D>(1, 2);
    mask->SetPixel32(0, 0, {255, 255, 255, 0});
    mask->SetPixel32(0, 1, {255, 255, 255, 255});
    tinted.shape = mask;
    tinted.PaintNearby();
    // A decal behind the quad, looking at its back, paints nothing.
    auto& away = Decal("Away");
    away.transform().SetPositionAndRotation({0, 0, 0.5f}, Quaternion::Euler(0, 180, 0));
    away.PaintNearby();
    PaintManager::Get().Process();
    EXPECT_EQ(At(30, 40), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(30, 20), kFresh);
    EXPECT_EQ(PaintManager::Get().drawLog().back().texels, 0);

    // A half-transparent decal over a painted texel blends; a clear waits its turn like any paint.
    auto& glaze = Decal("Glaze");
    glaze.color = {0, 0, 1, 0.5f};
    glaze.PaintNearby();
    paintable->ClearAll({1, 1, 1, 0});
    glaze.PaintNearby();
    PaintManager::Get().Process();
    // Cleared after the first glaze: only the second one shows, over transparent white.
    EXPECT_EQ(At(30, 40), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(PaintManager::Get().drawLog()[PaintManager::Get().drawLog().size() - 2].kind,
              PaintDraw::Kind::Clear);
}

TEST(DecalText, DrawsTheTextWhiteIntoItsCamerasTargetWithItsStyle) {
    engine::testing::TestWorld world;
    auto& object = world.scene().CreateObject("DecalText");
    auto& sticker = object.AddComponent<DecalText>();
    sticker.canvas = &object.CreateChild("Canvas").AddComponent<ui::Canvas>();
    sticker.textComponent = &sticker.canvas->gameObject().CreateChild("Text").AddComponent<ui::Text>();
    sticker.textComponent->SetFontSize(120);
    sticker.camera = &object.CreateChild("Camera").AddComponent<Camera>();

    auto font = std::make_shared<ui::Font>();
    font->regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    font->bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    auto target = std::make_shared<RenderTexture>(512, 512, 24);
    // Covered texels and the leftmost and rightmost covered column of a drawing.
    struct Ink {
        int texels = 0, left = 512, right = -1;
    };
    auto draw = [&](const std::string& text, bool bold, bool italic, float spacing) {
        sticker.SetText(text, font, bold, italic, spacing);
        sticker.SetCameraRenderTexture(target);
        sticker.SetActive(true);
        Ink ink;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const Color32 p = target->colorBuffer()->GetPixel32(x, y);
                if (p.a == 0) continue;
                EXPECT_EQ(p.r, 255);
                ++ink.texels;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        return ink;
    };

    const Ink regular = draw("AB", false, false, 0);
    EXPECT_EQ(sticker.Text(), "AB");
    ASSERT_GT(regular.texels, 1000);
    EXPECT_NEAR((regular.left + regular.right) / 2.0, 256, 8);  // centred
    EXPECT_GT(draw("AB", true, false, 0).texels, regular.texels * 11 / 10);
    EXPECT_EQ(sticker.textComponent->fontStyle(), ui::Text::kBold);
    const Ink italic = draw("AB", false, true, 0);  // no italic face: slanted from the regular one
    EXPECT_EQ(sticker.textComponent->fontStyle(), ui::Text::kItalic);
    EXPECT_NE(italic.left, regular.left);
    const Ink spaced = draw("AB", false, false, 60);
    EXPECT_GT(spaced.right - spaced.left, regular.right - regular.left + 40);
    // A long text is made smaller until it fits.
    const Ink longText = draw("CURBSIDE RACING TEAM", false, false, 0);
    EXPECT_GE(longText.left, 0);
    EXPECT_LT(longText.right, 511);
    EXPECT_GT(longText.left, 10);

    sticker.SetActive(false);
    sticker.SetCameraRenderTexture(nullptr);
    EXPECT_FALSE(sticker.canvas->enabled());
    EXPECT_EQ(sticker.camera->targetTexture(), nullptr);
}
