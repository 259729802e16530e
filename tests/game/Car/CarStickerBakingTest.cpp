/*
 * Checks how CarCustomizationApplier::ApplyDecals paints stickers and text onto a car's texture.
 * The fixture makes a Golf, builds stickers at chosen places along its right side, hands them over
 * as a list and reads back the pixel at the same place to see which colour arrived. A call takes
 * the list, a sticker to leave out and a callback. On an active car the bake is done when the call
 * returns, while orders for an inactive car wait in applyDecalOrders until it is enabled. Around a
 * bake the tests also watch the body's kinematic flag, its colliders and the painter pool that
 * cars share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Car/CarCustomizationApplier.h"
#include "Car/CarDatabase.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Engine.h"
#include "engine/kits/PaintManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/TestWorld.h"
#include "game/Car/CarBodyPoints.h"

namespace {
using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using SaveSystemDataArchitecture::CarSticker;
using StickerList = CarCustomizationApplier::StickerList;

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// A car in the splash scene's kind of scene (neither the game nor the garage), with stickers along
// its right side.
struct StickerBaking : ::testing::Test {
    // Declared first, so it is built before the members below and destroyed after them, body
    // included.
    engine::testing::TestWorld world;
    // Plain pointers that SetUp fills and the fixture does not delete; they are null until then.
    engine::GameObject* car = nullptr;
    CarCustomizationApplier* applier = nullptr;
    std::unique_ptr<CarBody> body;

    // The scene type is set through a static call, and the last test switches it to MainMenu, so
    // it is set again here before the car is made.
    void SetUp() override {
        SceneDeterminer::SetSceneType(SceneType::Splash);
        car = &CarDatabase::Instance()->Instantiate("Golf");
        applier = car->GetComponent<CarCustomizationApplier>();
        body = std::make_unique<CarBody>(*applier);
    }

    // The position comes from the same body->Side(1, along) that At() uses. A sticker gets the
    // point in space and the probe gets its uv, so equal values of along meet at one spot of the
    // body.
    std::shared_ptr<CarSticker> Sticker(const std::string& id, float along, Color color,
                                        float size = 0.4f) const {
        return MakeSticker(id, body->Side(1, along).point, CarBody::Facing(1), size, color);
    }
    // Text is larger than a plain sticker, 0.6 against 0.4, and is otherwise built by the same
    // helper.
    std::shared_ptr<CarSticker> Text(const std::string& id, const std::string& text, float along, Color color,
                                     const std::string& font = "f0") const {
        return WithText(Sticker(id, along, color, 0.6f), text, font);
    }
    static std::shared_ptr<StickerList> List(StickerList stickers) {
        return std::make_shared<StickerList>(std::move(stickers));
    }
    // Needs a bake to have made paintedTexture, as the pointer is dereferenced unchecked. The uv
    // is scaled to the texture and cut down to a whole pixel: u = 0.5 on a width of 1024 reads
    // column 512. A uv of exactly 1 would land one past the last column, so probes must stay below
    // it.
    Color32 At(float along) const {
        const Vector2 uv = body->Side(1, along).uv;
        const auto& t = *applier->paintedTexture;
        return t.GetPixel32(static_cast<int>(uv.x * t.width()), static_cast<int>(uv.y * t.height()));
    }
    // An exact match with no tolerance, so the probe has to sit where the sticker is fully opaque;
    // a blended edge pixel would fail.
    bool Shows(float along, Color color) const { return At(along) == Color32::From(color); }
    // Zero alpha means that no paint lies at the pixel. Like Shows(), this needs an existing
    // texture.
    bool Bare(float along) const { return At(along).a == 0; }
    engine::Rigidbody& Body() const { return *car->GetComponent<engine::Rigidbody>(); }
};

}  // namespace

TEST_F(StickerBaking, BakesWaitingForAnInactiveCarRunInOrderOnceItIsEnabledEachCallbackBeforeTheNextBake) {
    // The car is switched off before the first order, so the three orders pile up instead of being
    // baked one by one within their calls.
    car->SetActive(false);
    std::vector<std::string> journal;
    const Color colors[] = {kRed, kGreen, kBlue};
    // The callback captures i by value because it runs after the loop has ended. The orders share
    // one id and one place but differ in colour, so a callback that came late would see the next
    // order's colour and write "missing".
    for (int i = 0; i < 3; ++i)
        applier->ApplyDecals(List({Sticker("s1", 0, colors[i])}), nullptr, [&, i] {
            // This order's stickers are on the body; the next order has not started.
            journal.push_back(std::to_string(i) + (Shows(0, colors[i]) ? " shown" : " missing") +
                              (applier->applyingDecals ? "" : " idle?"));
        });
    // While the car is inactive an order leaves no trace but its queue entry: no callback has run
    // and no texture exists.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(applier->applyDecalOrders.size(), 3u);
    EXPECT_FALSE(applier->paintedTexture);

    car->SetActive(true);
    // No world.Step() comes in between, so the whole queue has to drain inside SetActive(true).
    EXPECT_EQ(journal, (std::vector<std::string>{"0 shown", "1 shown", "2 shown"}));
    // Each bake painted the car's one live texture, not the ones of earlier bakes still waiting to go.
    int decals = 0;
    for (const auto& draw : engine::kits::PaintManager::Get().drawLog())
        decals += draw.kind == engine::kits::PaintDraw::Kind::Decal;
    // One sticker in each of three bakes makes three decal draws. Painting leftover textures as
    // well would raise the count.
    EXPECT_EQ(decals, 3);
    EXPECT_TRUE(applier->applyDecalOrders.empty());
    EXPECT_FALSE(applier->applyingDecals);
    EXPECT_TRUE(Shows(0, kBlue));
}

TEST_F(StickerBaking, AnEmptyListClearsEarlierStickersAndWithNothingBakedOnlyRunsTheCallback) {
    int calls = 0;
    // With no texture to clear, the bake is skipped but the callback still runs, so a caller
    // waiting for it is not left hanging.
    applier->ApplyDecals(List({}), nullptr, [&] { ++calls; });
    applier->ApplyDecals(nullptr, nullptr, [&] { ++calls; });  // a missing list is an empty one
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(applier->paintedTexture);
    EXPECT_TRUE(engine::kits::PaintManager::Get().drawLog().empty());

    applier->ApplyDecals(List({Sticker("s1", 0, kRed)}), nullptr, [&] { ++calls; });
    ASSERT_TRUE(Shows(0, kRed));
    // Kept for the comparison below: clearing gives the car a new texture rather than wiping this
    // one.
    auto first = applier->paintedTexture;
    applier->ApplyDecals(List({}), nullptr, [&] { ++calls; });
    EXPECT_EQ(calls, 4);
    ASSERT_TRUE(applier->paintedTexture);
    EXPECT_NE(applier->paintedTexture, first);
    EXPECT_TRUE(Bare(0));
    // The list is remembered even when empty, so the pointer must be set and the list must hold
    // nothing.
    EXPECT_TRUE(applier->lastLoadedStickers && applier->lastLoadedStickers->empty());
}

TEST_F(StickerBaking, LeftOutIdsUnknownIdsAndPictureRowsMarkedAsTextAreHandledStickerBySticker) {
    // Stickers the catalogue does not hold, or text in a font it does not hold, are skipped.
    auto unknownSticker = Sticker("s404", 0.4f, kGreen);
    auto unknownFont = Text("s0", "I", 0.8f, kGreen, "f404");
    // A text sticker whose row is a picture row is painted as the picture: s1's star.
    auto textOnPicture = Text("s1", "I", -0.8f, kBlue);
    auto kept = Sticker("s7", -0.4f, kRed);  // a heart
    auto leftOut = Sticker("s4", 0, kRed);
    auto sameIdAgain = Sticker("s4", 0.2f, kRed);
    int calls = 0;
    // The sticker to leave out is a separate object at another place, along = 1. That it removes
    // both s4 stickers shows that the match goes by id and not by pointer or position.
    applier->ApplyDecals(List({unknownSticker, leftOut, unknownFont, textOnPicture, kept, sameIdAgain}),
                         Sticker("s4", 1, kRed), [&] { ++calls; });
    // The callback belongs to the order, so skipped stickers neither suppress it nor repeat it.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Bare(0.4f));
    EXPECT_TRUE(Bare(0.8f));
    EXPECT_TRUE(Bare(0)) << "left out";
    EXPECT_TRUE(Bare(0.2f)) << "left out by its id";
    EXPECT_TRUE(Shows(-0.4f, kRed));
    EXPECT_TRUE(Shows(-0.8f, kBlue));
    // The bake still brought the car back.
    EXPECT_FALSE(Body().isKinematic());
    EXPECT_FALSE(applier->applyingDecals);
}

TEST_F(StickerBaking, TheBodyKeepsItsKinematicFlagAndDeadCollidersAreSkipped) {
    // A bake must put back the flag it found, not simply clear it. Both starting values are tried:
    // true here and false in the second bake.
    Body().SetIsKinematic(true);
    applier->ApplyDecals(List({Sticker("s1", 0, kRed)}), nullptr, nullptr);
    EXPECT_TRUE(Body().isKinematic()) << "kinematic before the bake, kinematic after it";
    Body().SetIsKinematic(false);

    // A collider of the cache that went away is passed over.
    ASSERT_FALSE(applier->colliders.empty());
    engine::Collider* doomed = applier->colliders.front().get();
    engine::Destroy(doomed);
    // The step lets the destruction take effect. The cache keeps its entry, which then tests as
    // null, hence the check in the loop below.
    world.Step();
    applier->ApplyDecals(List({Sticker("s1", 0, kGreen)}), nullptr, nullptr);
    EXPECT_TRUE(Shows(0, kGreen));
    EXPECT_FALSE(Body().isKinematic());
    for (auto& collider : applier->colliders) {
        if (collider) {
            EXPECT_TRUE(collider->enabled());
        }
    }
}

TEST_F(StickerBaking, WhenThePaintKitRaisesTheCarComesBackAndTheQueueGoesOn) {
    // This template throws while it is being instantiated, so the bake fails in the middle, after
    // it has begun to prepare the car.
    engine::Templates::Register("Test/BrokenDecal", [](engine::Scene&) -> engine::GameObject& {
        throw std::runtime_error("the decal painter is out of paint");
    });
    applier->paintDecalPrefab = "Test/BrokenDecal";
    // Both orders must be queued before the first one fails; on an active car the first would be
    // over before the second was placed.
    car->SetActive(false);
    std::vector<std::string> journal;
    // The callback runs even though its bake failed, and by then the body is free again. It also
    // restores the working template, which the second bake picks up because the callback runs
    // before that bake starts.
    applier->ApplyDecals(List({Sticker("s1", 0, kRed)}), nullptr, [&] {
        journal.push_back(std::string("first ") + (Body().isKinematic() ? "kinematic" : "free"));
        applier->paintDecalPrefab = CarCustomizationApplier::kPaintDecalTemplate;
    });
    applier->ApplyDecals(List({Sticker("s1", 0, kGreen)}), nullptr, [&] { journal.push_back("second"); });
    car->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"first free", "second"}));
    EXPECT_TRUE(Shows(0, kGreen));
    EXPECT_FALSE(applier->applyingDecals);
    // The second bake would hide a lasting fault of the first only if it repaired it, so the
    // colliders are checked once the whole queue is through.
    for (auto& collider : applier->colliders) EXPECT_TRUE(collider->enabled());
    // The failed bake took no pool entry for good.
    for (auto& entry : CarCustomizationApplier::StickerComponentPool.get()) EXPECT_TRUE(entry.canUseable);
}

TEST_F(StickerBaking, DecalsAndTextRenderersArePooledAcrossCars) {
    engine::GameObject& other = CarDatabase::Instance()->Instantiate("Golf");
    auto& otherApplier = *other.GetComponent<CarCustomizationApplier>();
    applier->ApplyDecals(List({Sticker("s1", 0, kRed), Text("s0", "I", 0.5f, kBlue)}), nullptr, nullptr);
    // The pool is reached through the class and not through a car, so its size before and after
    // the second car's bake can be compared directly.
    const auto pooled = CarCustomizationApplier::StickerComponentPool.get().size();
    EXPECT_EQ(pooled, 3u);  // two painters and one text renderer
    // The same mix in the opposite order: a text first, then a picture. The pool must not grow, so
    // entries are reused whichever kind is asked for first.
    otherApplier.ApplyDecals(List({Text("s0", "I", 0.5f, kGreen), Sticker("s1", 0, kGreen)}), nullptr,
                             nullptr);
    EXPECT_EQ(CarCustomizationApplier::StickerComponentPool.get().size(), pooled);
    for (auto& entry : CarCustomizationApplier::StickerComponentPool.get()) {
        EXPECT_TRUE(entry.canUseable);
        // Entries without a painter hold something else, such as the text renderer. A returned
        // painter must be inactive and without a parent, since one still attached to a car would
        // be tied to that car.
        if (entry.paintDecal) {
            EXPECT_FALSE(entry.paintDecal->gameObject().activeSelf());
            EXPECT_FALSE(entry.paintDecal->transform().parent());
        }
    }
    // The second car painted green at this same place, so blue here shows that its bake left the
    // first car's texture alone.
    EXPECT_TRUE(Shows(0.5f, kBlue));
    // The second car has its own texture.
    EXPECT_NE(otherApplier.paintedTexture, applier->paintedTexture);
}

TEST_F(StickerBaking, WithTheStickerEditorOpenTheBodyStaysReadyForPlacing) {
    // The editor counts as open through several pieces of state together: the main menu scene, the
    // initialized flag, an open garage screen listed in the screen manager, and DecalPaint as the
    // current menu.
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
    Initializer::Initialized = true;
    auto& screens = world.scene().CreateObject("ScreenManager").AddComponent<ScreenManager>();
    auto& garage = world.scene().CreateObject("GarageScreen").AddComponent<GarageScreen>();
    screens.screens.emplace_back(&garage);
    garage.isOpen = true;
    garage.currentTuningMenu = GarageScreen::TuningMenuType::DecalPaint;

    applier->ApplyDecals(List({Sticker("s1", 0, kRed)}), nullptr, nullptr);
    EXPECT_TRUE(Shows(0, kRed));
    // The paintable state is looked at one step after the bake, as is its removal at the end of
    // the test.
    world.Step();
    EXPECT_TRUE(applier->Paintable());
    ASSERT_TRUE(applier->meshColliderForDecals);
    EXPECT_TRUE(applier->meshColliderForDecals->convex());
    EXPECT_TRUE(Body().isKinematic());
    // While the mesh collider serves for placing stickers, the car's own colliders stay off.
    for (auto& collider : applier->colliders) EXPECT_FALSE(collider->enabled());

    // The editor bakes again after a change: the old stickers are cleared first.
    applier->ApplyDecals(List({Sticker("s1", 0.5f, kGreen)}), nullptr, nullptr);
    EXPECT_TRUE(Bare(0));
    EXPECT_TRUE(Shows(0.5f, kGreen));

    // With the editor closed, the bake hands the body back.
    garage.currentTuningMenu = GarageScreen::TuningMenuType::Customizations;
    // The earlier bakes left the body kinematic and the colliders off. A bake keeps the kinematic
    // flag it finds, so both are released by hand before the closing bake.
    Body().SetIsKinematic(false);
    applier->SetCollidersEnabled(true);
    applier->ApplyDecals(List({Sticker("s1", 0, kRed)}), nullptr, nullptr);
    world.Step();
    EXPECT_FALSE(applier->Paintable());
    EXPECT_FALSE(applier->meshColliderForDecals);
    EXPECT_FALSE(Body().isKinematic());
}
