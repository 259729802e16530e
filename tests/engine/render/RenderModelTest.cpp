/*
 * Checks the data side of rendering: materials, per-renderer overrides, textures, render targets,
 * meshes and colour conversion. A recurring rule is shared against own data. Asking a renderer for
 * its materials, or a filter for its mesh, makes a private copy on the first request and returns
 * that copy afterwards, while the shared original stays as it was. Bad input is refused by an
 * exception or a false result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::Color;
using engine::Material;

TEST(Material, ACloneCarriesEverythingUnderItsNewNameAndChangesAlone) {
    Material paint("CarPaint", "Standard");
    paint.SetColor("_Color", {0.2f, 0.3f, 0.4f, 1});
    paint.SetFloat("_Glossiness", 0.8f);
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    paint.SetMainTexture(texture);
    paint.EnableKeyword("_EMISSION");
    paint.SetGlobalIlluminationFlags(engine::MaterialGlobalIlluminationFlags::BakedEmissive);

    Material copy(paint, "CarPaint [[ INSTANCE ]]");
    EXPECT_EQ(copy.name(), "CarPaint [[ INSTANCE ]]");
    EXPECT_EQ(copy.color(), (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(copy.GetFloat("_Glossiness"), 0.8f);
    // The texture is compared by pointer: the clone refers to the same texture and does not
    // duplicate it.
    EXPECT_EQ(copy.mainTexture(), texture);
    EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy.globalIlluminationFlags(), engine::MaterialGlobalIlluminationFlags::BakedEmissive);

    copy.SetColor(Color::red());
    copy.DisableKeyword("_EMISSION");
    EXPECT_EQ(paint.color(), (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_TRUE(paint.IsKeywordEnabled("_EMISSION"));
    // Unset properties read as nothing.
    EXPECT_FALSE(paint.HasProperty("_Metallic"));
    EXPECT_EQ(paint.GetColor("_EmissionColor"), Color::clear());
}

struct RendererModel : ::testing::Test {
    engine::testing::TestWorld world;
    std::shared_ptr<Material> body = std::make_shared<Material>("Body");
    std::shared_ptr<Material> glass = std::make_shared<Material>("Glass");
    // Slot 0 is body and slot 1 is glass. Renderers made here share both materials, so a change
    // leaking from one to another would show.
    engine::MeshRenderer& MakeRenderer(const std::string& name) {
        auto& renderer = world.scene().CreateObject(name).AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterials({body, glass});
        return renderer;
    }
};

TEST_F(RendererModel, OwnMaterialsAreCopiedOnceAndLeaveTheSharedOnesAlone) {
    auto& a = MakeRenderer("CarA");
    auto& b = MakeRenderer("CarB");
    EXPECT_FALSE(a.ownsMaterial(0));
    // This call is what makes the copies; until then the renderer owns none, as the line above
    // checks.
    const auto& own = a.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->name(), "Body (Instance)");
    EXPECT_NE(own[0], body);
    auto first = own[0];
    EXPECT_EQ(a.materials()[0], first);  // the same copy on every request
    // The copy also takes the slot in the shared list, so both accessors now lead to the same
    // material.
    EXPECT_EQ(a.sharedMaterials()[0], first);

    first->SetColor(Color::red());
    // Body never had a colour set, so it still reads as clear.
    EXPECT_EQ(body->color(), Color::clear());
    EXPECT_EQ(b.sharedMaterials()[0], body);
}

TEST_F(RendererModel, SlotBlocksOverrideTheMaterialPerRenderer) {
    glass->SetColor("_Color", Color::black());
    auto& a = MakeRenderer("CarA");
    auto& b = MakeRenderer("CarB");
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", Color::blue());
    a.SetPropertyBlock(block, 1);

    EXPECT_EQ(a.DrawnColor(1, "_Color"), Color::blue());
    EXPECT_EQ(b.DrawnColor(1, "_Color"), Color::black());
    // Slot 0 has neither a block nor a _Color in its material, so there is no colour to report.
    EXPECT_EQ(a.DrawnColor(0, "_Color"), std::nullopt);

    engine::MaterialPropertyBlock read;
    // The leftover value shows that reading a slot without a block empties the target instead of
    // adding to it.
    read.SetFloat("_Stale", 1);
    a.GetPropertyBlock(read, 0);
    EXPECT_TRUE(read.isEmpty());
    a.GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor("_Color"), Color::blue());

    // The renderer has two materials, so 2 is the first slot out of range and -1 the last one
    // below it.
    EXPECT_THROW(a.GetPropertyBlock(read, 2), std::out_of_range);
    EXPECT_THROW(a.SetPropertyBlock(block, -1), std::out_of_range);

    // An empty block removes the slot's values.
    a.SetPropertyBlock(engine::MaterialPropertyBlock{}, 1);
    EXPECT_FALSE(a.HasPropertyBlock(1));
    EXPECT_EQ(a.DrawnColor(1, "_Color"), Color::black());
}

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndGarbageIsRefused) {
    engine::Texture2D picture(3, 2);
    picture.SetPixel32(0, 0, {255, 0, 0, 255});
    picture.SetPixel32(2, 1, {0, 0, 255, 128});
    // A fully transparent pixel must keep its colour through the file, so the encoder may not drop
    // or premultiply RGB by alpha.
    picture.SetPixel32(1, 1, {10, 20, 30, 0});
    auto png = picture.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // The PNG signature has the letters PNG from its second byte on.
    EXPECT_EQ(png[1], 'P');

    engine::Texture2D read(1, 1);
    ASSERT_TRUE(read.LoadImage(png));
    EXPECT_EQ(read.width(), 3);
    EXPECT_EQ(read.height(), 2);
    EXPECT_EQ(read.GetPixels32(), picture.GetPixels32());

    // Half of the file keeps a valid signature, so the refusal has to come from the contents that
    // are cut short.
    std::vector<std::uint8_t> broken(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_FALSE(read.LoadImage(broken));
    EXPECT_FALSE(read.LoadImage({'n', 'o', 't'}));
    EXPECT_EQ(read.width(), 3);  // unchanged by the refusals
    // One pixel is given where the 3 by 2 picture needs six.
    EXPECT_THROW(read.SetPixels32({engine::Color32{}}), std::invalid_argument);
}

TEST(RenderTexture, TheColourBufferExistsBetweenCreateAndRelease) {
    engine::RenderTexture target(512, 512, 24);
    EXPECT_FALSE(target.IsCreated());
    // Clear creates the buffer by itself; no separate Create call is needed.
    target.Clear({1, 1, 1, 0});
    ASSERT_TRUE(target.IsCreated());
    EXPECT_EQ(target.colorBuffer()->GetPixel32(511, 511), (engine::Color32{255, 255, 255, 0}));
    target.Release();
    EXPECT_EQ(target.colorBuffer(), nullptr);
}

TEST(Mesh, NormalsFollowTheWindingAndBadTrianglesAreRefused) {
    engine::Mesh quad("Quad");
    // For the first triangle the edges (0,0,1) and (1,0,1) have the cross product (0,1,0), so this
    // order faces up. Reversing the indices would turn the normals down.
    quad.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    quad.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad.SetSubMeshCount(2);
    quad.SetTriangles({0, 1, 2}, 0);
    quad.SetTriangles({0, 2, 3}, 1);
    quad.RecalculateNormals();
    for (const auto& n : quad.normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    quad.RecalculateTangents();
    // Between vertices 0 and 3, u and x both go from 0 to 1, so the tangent points along +x.
    EXPECT_NEAR(quad.tangents()[0].x, 1.0f, 1e-6f);  // along +u
    quad.RecalculateBounds();
    EXPECT_FLOAT_EQ(quad.bounds().size.x, 1.0f);
    EXPECT_EQ(quad.triangles().size(), 6u);

    // In turn: a count that is not a multiple of three, index 4 with four vertices, submesh 2 of
    // two, and one normal for four vertices.
    EXPECT_THROW(quad.SetTriangles({0, 1}, 0), std::invalid_argument);
    EXPECT_THROW(quad.SetTriangles({0, 1, 4}, 0), std::invalid_argument);
    EXPECT_THROW(quad.SetTriangles({0, 1, 2}, 2), std::invalid_argument);
    EXPECT_THROW(quad.SetNormals({{0, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(quad.SetVertices({{0, 0, 0}}), std::invalid_argument);  // triangles still use vertex 3
}

TEST(MeshFilter, TheOwnMeshIsACopyMadeOnce) {
    engine::testing::TestWorld world;
    auto shared = std::make_shared<engine::Mesh>("Wheel");
    shared->SetVertices({{0, 0, 0}});
    auto& filter = world.scene().CreateObject("W").AddComponent<engine::MeshFilter>();
    filter.SetSharedMesh(shared);
    auto own = filter.mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(filter.mesh(), own);
    // Emptying the copy while the shared mesh keeps its vertex shows that the vertex data was
    // copied too.
    own->SetVertices({});
    EXPECT_EQ(shared->vertexCount(), 1);
}

TEST(ColorSpace, LinearToGammaIsTheSrgbCurveAlsoAboveOne) {
    EXPECT_NEAR(engine::LinearToGammaSpace(0.5f), 0.7353569f, 1e-5f);
    // Near black the curve is a straight line: 0.002 * 12.92 = 0.02584.
    EXPECT_NEAR(engine::LinearToGammaSpace(0.002f), 0.02584f, 1e-5f);
    EXPECT_NEAR(engine::LinearToGammaSpace(5.0f), 1.055f * std::pow(5.0f, 1 / 2.4f) - 0.055f, 1e-5f);
    // The result is about 2.01, so bright values are not cut off at one, while negative ones
    // become 0.
    EXPECT_GT(engine::LinearToGammaSpace(5.0f), 1.9f);
    EXPECT_EQ(engine::LinearToGammaSpace(-1.0f), 0.0f);
    // The values cover the straight part, the curve and the range above one, so the inverse must
    // handle all three.
    for (float v : {0.001f, 0.2f, 0.9f, 3.0f})
        EXPECT_NEAR(engine::GammaToLinearSpace(engine::LinearToGammaSpace(v)), v, 1e-5f);
    // Alpha is coverage, not light, and passes through unconverted.
    EXPECT_EQ(engine::ToGamma({0, 0, 0, 0.25f}).a, 0.25f);
}

}  // namespace
