/*
 * Checks the two helpers that recolour car materials. MaterialPropertyChanger writes values for
 * one renderer and one material slot, keeps them in a cache and leaves the shared material as it
 * is. MaterialPickerForRenderer names a renderer with some of its slots and can hand out copies
 * that belong to that renderer. The tests compare what a renderer draws with what the shared
 * material holds, through scene loads, destroyed renderers and slots that do not exist.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Car/CarCustomizationApplier.h"
#include "Car/CarDatabase.h"
#include "Car/MaterialPickerForRenderer.h"
#include "Car/MaterialPropertyChanger.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::Color;

// Cars are made but not started: the first Step starts them, and a started car writes its lamps
// into the changer. Tests that count cache entries depend on this.
struct MaterialUtilities : ::testing::Test {
    engine::testing::TestWorld world;
    CarCustomizationApplier& Car(const std::string& id) {
        return *CarDatabase::Instance()->Instantiate(id).GetComponent<CarCustomizationApplier>();
    }
};

TEST_F(MaterialUtilities, TwoCarsSharingOneGlassMaterialShowTheirOwnGlass) {
    auto& a = Car("Golf");
    auto& b = Car("Golf");
    auto& glassA = a.glassMaterial;
    const int slot = glassA.materialIndexes[0];
    // The premise of the test: both cars hold the same material object, so a write to the material
    // itself would show on both.
    ASSERT_EQ(glassA.renderer->sharedMaterials()[slot], b.glassMaterial.renderer->sharedMaterials()[slot]);
    const Color shared = glassA.renderer->sharedMaterials()[slot]->color();

    // No changer in the scene: the first write makes one.
    ASSERT_EQ(MaterialPropertyChanger::Instance(), nullptr);
    MaterialPropertyChanger::Get().SetColor(glassA, "_Color", Color::red());
    MaterialPropertyChanger::Get().SetColor(b.glassMaterial, "_Color", Color::blue());
    EXPECT_NE(MaterialPropertyChanger::Instance(), nullptr);

    EXPECT_EQ(glassA.renderer->DrawnColor(slot, "_Color"), Color::red());
    EXPECT_EQ(b.glassMaterial.renderer->DrawnColor(slot, "_Color"), Color::blue());
    EXPECT_EQ(glassA.renderer->sharedMaterials()[slot]->color(), shared);  // no copy was made
    EXPECT_FALSE(glassA.renderer->ownsMaterial(slot));
    EXPECT_EQ(MaterialPropertyChanger::Get().GetColor(glassA.renderer.get(), slot, "_Color"), Color::red());
}

TEST_F(MaterialUtilities, AColourSurvivesASceneLoadAndTheNextChangeStartsFromTheRenderer) {
    engine::SceneManager::Register("Next", 1, [](engine::Scene&) {});
    auto& car = Car("Golf");
    // The car must outlive the scene change so that its renderer can be asked afterwards.
    engine::DontDestroyOnLoad(car.gameObject());
    auto& changer = MaterialPropertyChanger::Get();
    world.Step();                               // the changer starts and follows scene loads
    const size_t lamps = changer.cache.size();  // the car has put its lamps out when it started
    auto* renderer = car.neonLightMaterial.renderer.get();
    // A colour and a float for the same renderer and slot share one entry, so the cache grows by
    // one and not by two.
    changer.SetColor(renderer, 0, "_Color", Color::green());
    changer.SetFloat(renderer, 0, "_Intensity", 2);
    ASSERT_EQ(changer.cache.size(), lamps + 1);

    world.LoadScene("Next");
    world.Step();
    // The cache is emptied by the load, but the values also live in the renderer's own block and
    // are still drawn. The changer reference is used past this point, so the changer has to
    // survive the load too.
    EXPECT_TRUE(changer.cache.empty());
    EXPECT_EQ(renderer->DrawnColor(0, "_Color"), Color::green());
    // With the cache empty, a new entry must begin with the renderer's present values. Starting
    // from nothing would set the colour but lose the intensity of 2.
    changer.SetColor(renderer, 0, "_Color", Color::white());
    EXPECT_EQ(renderer->DrawnFloat(0, "_Intensity"), 2.0f);  // read back from the renderer's block
    EXPECT_EQ(renderer->DrawnColor(0, "_Color"), Color::white());

    // Entries of destroyed renderers are dropped at the next use.
    engine::Destroy(car.gameObject());
    world.Step();
    auto* next = Car("Golf").neonLightMaterial.renderer.get();
    // This write is the next use that clears out the old car's entries, and it must add just one
    // for the new renderer.
    changer.SetColor(next, 0, "_Color", Color::red());
    for (const auto& entry : changer.cache) EXPECT_TRUE(entry.renderer) << "an entry of a destroyed renderer";
    EXPECT_EQ(std::count_if(changer.cache.begin(), changer.cache.end(),
                            [&](const auto& entry) { return entry.renderer.get() == next; }),
              1);
}

TEST_F(MaterialUtilities, MissingRenderersAndSlotsDoNotFailTheWrite) {
    auto& changer = MaterialPropertyChanger::Get();
    // A picker with a slot but no renderer: the write is passed over and leaves no entry.
    MaterialPickerForRenderer nothing;
    nothing.materialIndexes = {0};
    changer.SetColor(nothing, "_Color", Color::red());
    EXPECT_TRUE(changer.cache.empty());

    auto& car = Car("Golf");
    engine::Renderer* body = car.bodyMaterial.renderer.get();
    // Listens from before the writes, since it has to catch the error they log.
    engine::LogCapture log;
    changer.SetColor(body, 9, "_Color", Color::red());
    changer.SetFloat(body, 9, "_Glossiness", 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "MaterialPropertyBlock index 9 is out of range __ Body __ Body __ _Color"));
    // The colour and the float went to the same renderer and slot 9. The value can be read back
    // below although the renderer has no such slot, because it comes from the cache.
    EXPECT_EQ(changer.cache.size(), 1u);  // one entry for the pair, kept
    EXPECT_EQ(changer.GetColor(body, 9, "_Color"), Color::red());

    // A texture replaces what the slot had from this utility.
    changer.SetColor(body, 1, "_Color", Color::red());
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    changer.SetTexture(body, 1, "_MainTex", texture);
    EXPECT_EQ(body->DrawnTexture(1, "_MainTex"), texture);
    // The texture write starts afresh, so the red set just before is no longer drawn.
    EXPECT_NE(body->DrawnColor(1, "_Color"), Color::red());
    // No entry and no texture: nothing to do.
    const size_t entries = changer.cache.size();
    changer.SetTexture(body, 2, "_MainTex", nullptr);
    EXPECT_EQ(changer.cache.size(), entries);
}

TEST_F(MaterialUtilities, APickerHandsOutTheRenderersOwnCopiesOnce) {
    auto& car = Car("Golf");
    MaterialPickerForRenderer picker = car.bodyMaterial;
    // Slot numbers below zero and past the end are left out, so 0 and 1 remain and the lists below
    // have two items.
    picker.materialIndexes = {-1, 0, 42, 1};
    // Taken before GetMaterials(), which gives the renderer its own copies, so that the originals
    // are at hand for comparison.
    const auto shared = picker.GetSharedMaterials();
    ASSERT_EQ(shared.size(), 2u);
    const auto& own = picker.GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared[0]);
    EXPECT_EQ(own[0]->name(), shared[0]->name() + " (Instance)");
    // The same list object comes back, so asking again makes no further copies.
    EXPECT_EQ(&picker.GetMaterials(), &own);
    EXPECT_EQ(picker.GetMaterials()[0], own[0]);
    // The renderer draws with the copy it handed out, so a change to it shows at once, while the
    // shared original keeps its colour.
    own[0]->SetColor(Color::red());
    EXPECT_EQ(picker.renderer->DrawnColor(0, "_Color"), Color::red());
    EXPECT_NE(shared[0]->color(), Color::red());
}

}  // namespace
