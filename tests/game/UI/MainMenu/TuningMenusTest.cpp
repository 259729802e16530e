/*
 * Drives the tuning garage through its own buttons and sliders, then checks what the shown car,
 * the Golf's saved record, the cash and the on-screen text say. Each test builds the fixture,
 * which boots a world, opens the garage and enters the tuning tab, and asserts its ready flag
 * before anything else. From there a test opens a category, moves a slider or clicks a row, and
 * then pays, selects or goes back. Many checks turn on the gap between car and record: a preview
 * changes the car at once, while the record changes on a purchase or when the menu closes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Car/CarDefaultSettingsManager.h"
#include "Car/CarUpgradeManager.h"
#include "MainMenu/MainMenuCameraAligner.h"
#include "SystemsAndManagers/RemoteData.h"
#include "UI/MainMenu/CarUpdateInfoPanel.h"
#include "Utilities/ColorPicker.h"
#include "Utilities/NumberFormat.h"
#include "engine/platform/Prefs.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/ui/Slider.h"
#include "game/UI/Windows/GarageWorld.h"

namespace {
using garage_testing::GarageWorld;
using garage_testing::kMenus;
using garage_testing::kScreen;
using Menu = GarageScreen::TuningMenuType;
namespace ext = SaveSystemExtensions;

// Compares each colour channel with a tolerance of 0.002, so 0.500 matches 0.501 but not 0.503.
// Alpha is left out, so a test that cares about transparency has to compare it separately, as the
// glass test does.
bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.002f && std::abs(a.g - b.g) < 0.002f && std::abs(a.b - b.b) < 0.002f;
}

// The player in the tuning garage with the Golf on the stand.
struct Tuning : GarageWorld {
    // A constructor cannot end a test with a fatal assertion, so the outcome of the setup is kept
    // here for the test to assert. The static helpers dereference the shown car's parts, so they
    // need this to be true first.
    bool ready = false;
    // `beforeEntering` runs in the main menu before the garage opens.
    explicit Tuning(const std::function<void()>& beforeEntering = nullptr) {
        // An empty function tests as false, so the default argument skips this step. It has to
        // come before OpenGarage so that a changed remote rule is already in place when the
        // category buttons first appear.
        if (booted && beforeEntering) beforeEntering();
        // The chain stops at the first step that fails. The last term checks the resulting garage
        // type, because an accepted click alone would not prove that the tab changed.
        ready = booted && OpenGarage() && ClickAndWait(std::string(kScreen) + "GarageTabs/TuningButton") &&
                Garage().currentGarage == GarageType::Tuning;
    }
    // The result says whether the category button took the click, not whether a menu appeared, so
    // a locked category gives false. The world advances one step either way, which leaves
    // animations started by the click still running.
    bool Open(const std::string& category) {
        const bool took = Click(std::string(kMenus) + "Customizations/" + category + "Button");
        world.Step();
        return took;
    }
    // The default wait is short enough for a camera tween started by the click to be still under
    // way afterwards; the wheel test depends on that.
    bool Back(float seconds = 0.1f) { return ClickAndWait("Canvas/BackButton", seconds); }
    engine::ui::Slider& Slider(const std::string& path) {
        return world.Find<engine::ui::Slider>(kMenus + path);
    }
    // Reports only whether a lookup by full path finds an object. The tests read a null result as
    // hidden, so a misspelt path would also pass an expectation of false.
    bool Shows(const std::string& path) { return engine::GameObject::Find(kMenus + path) != nullptr; }
    // The tests use the buy button as the sign that the car wears something not yet bought.
    static bool BuyShown() { return Screen().buyButton->activeInHierarchy(); }
    static CarCustomizationApplier& Applier() { return *ShownCar().CarCustomizationApplier(); }
    static SaveSystemExtensions::CarPtr Golf() { return Record("Golf"); }
    // Reads the wheel set on the car itself, not the one in the record, so a hovered but unowned
    // set is reported too. A negative index means no set is shown and gives an empty string; any
    // other index must lie inside wheelPool.
    std::string ShownWheel() {
        auto& applier = Applier();
        return applier.currentWheelIndex < 0 ? "" : applier.wheelPool[applier.currentWheelIndex].wheelId;
    }
};
}  // namespace

TEST(TuningMenus, BodyPaintPreviewsAtOnceIsDroppedUnboughtAndKeptWhenBought) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    // Copied before any menu opens, so it stays the baseline for both the dropped preview and the
    // record.
    const engine::Color saved = Tuning::Golf()->BodyMaterialData()->MainColor()->Color();
    ASSERT_TRUE(game.Open("BodyPaint"));
    EXPECT_EQ(Tuning::Screen().currentTuningMenu, Menu::BodyPaint);
    EXPECT_FALSE(Tuning::BuyShown()) << "the saved paint counts as a change";
    EXPECT_TRUE(Near(Tuning::Applier().GetBodyColor(), saved));

    ASSERT_TRUE(game.Slider("BodyPaint/ColorPicker/HSLBox/Hue").DragTo(0.9f));
    // Kept by value beyond the preview. The second half drags the hue to the same 0.9 and expects
    // the bought colour to equal this one.
    const engine::Color previewed = Tuning::Applier().GetBodyColor();
    EXPECT_FALSE(Near(previewed, saved));
    EXPECT_TRUE(Tuning::BuyShown());

    // Left unbought: the car is dressed from its record again.
    ASSERT_TRUE(game.Back());
    EXPECT_EQ(Tuning::Screen().currentTuningMenu, Menu::Customizations);
    EXPECT_TRUE(Near(Tuning::Applier().GetBodyColor(), saved));
    EXPECT_TRUE(Near(Tuning::Golf()->BodyMaterialData()->MainColor()->Color(), saved));

    ASSERT_TRUE(game.Open("BodyPaint"));
    ASSERT_TRUE(game.Slider("BodyPaint/ColorPicker/HSLBox/Hue").DragTo(0.9f));
    ASSERT_TRUE(game.Slider("BodyPaint/MetallicSlider").DragTo(0.8f));
    // Read right before the purchase, so the difference below is the price of this purchase alone.
    const int cash = GarageWorld::Data()->Cash();
    ASSERT_TRUE(game.ClickScreen("ActionButtons/BuyButton"));
    ASSERT_TRUE(game.Pay());
    // Hue and metallic were both changed, yet a single BodyPaintColor price is charged for the two
    // together.
    EXPECT_EQ(cash - GarageWorld::Data()->Cash(),
              RemoteData::Instance().CustomizationPrices()["BodyPaintColor"].price);
    EXPECT_FALSE(Tuning::BuyShown());
    const auto& bought = Tuning::Golf()->BodyMaterialData();
    EXPECT_TRUE(Near(bought->MainColor()->Color(), previewed));
    EXPECT_FLOAT_EQ(bought->Metallic(), 0.8f);
    // The same step that dropped the preview earlier now keeps the colour, because the record the
    // car is dressed from holds it.
    ASSERT_TRUE(game.Back());
    EXPECT_TRUE(Near(Tuning::Applier().GetBodyColor(), previewed));
}

TEST(TuningMenus, GlassKeepsTheSliderAlphaInItsBoughtColourAndShowsItAgainOnTheSliderWithAnOpaquePicker) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    ASSERT_TRUE(game.Open("GlassPaint"));
    EXPECT_FALSE(Tuning::BuyShown());
    // Only the alpha moves here and the colour picker stays untouched, so the buy button has to
    // react to transparency alone.
    ASSERT_TRUE(game.Slider("GlassPaint/AlphaSlider").DragTo(0.3f));
    EXPECT_TRUE(Tuning::BuyShown());
    EXPECT_EQ(game.Text(std::string(kMenus) + "GlassPaint/AlphaSliderText"), "0.3");
    ASSERT_TRUE(game.ClickScreen("ActionButtons/BuyButton"));
    ASSERT_TRUE(game.Pay());
    EXPECT_NEAR(Tuning::Golf()->GlassMaterialData()->MainColor()->Color().a, 0.3f, 1e-4f);
    ASSERT_TRUE(game.Back());
    ASSERT_TRUE(game.Open("GlassPaint"));
    EXPECT_NEAR(game.Slider("GlassPaint/AlphaSlider").value(), 0.3f, 1e-4f);
    // The stored alpha of 0.3 goes back to the slider only; the picker's own colour stays at alpha
    // 1.
    EXPECT_FLOAT_EQ(
        game.world.Find<ColorPicker>(std::string(kMenus) + "GlassPaint/ColorPicker").currentColor.a, 1);
}

TEST(TuningMenus, WheelsPreviewUnlockByVideoForThisCarOnlyAndLeaveWithTheActiveSetInTheLastRimColour) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    auto& camera = *MainMenuCameraAligner::Instance();
    ASSERT_TRUE(game.Open("Wheels"));
    EXPECT_EQ(camera.currentCameraPosition, MainMenuCameraAligner::CameraPosition::Wheel);
    // The target position is already Wheel while the tween towards it is still running, so
    // position and isAnimating have to be checked separately.
    EXPECT_TRUE(camera.isAnimating);
    const std::string rows = "Wheels/Scroll View/Content/";
    EXPECT_TRUE(game.Shows(rows + "Wheel_wheel1/Frame")) << "the active wheel is not under the cursor";
    EXPECT_EQ(game.Text(std::string(kScreen) + "ActionButtons/SelectButton/Text"), "Selected");
    // The active set cannot be selected again: the button shows its state and refuses the click.
    EXPECT_FALSE(game.ClickScreen("ActionButtons/SelectButton"));

    ASSERT_TRUE(game.Click(kMenus + rows + "Wheel_wheel3"));
    EXPECT_EQ(game.ShownWheel(), "wheel3");
    EXPECT_TRUE(Tuning::BuyShown());
    ASSERT_TRUE(game.ClickScreen("ActionButtons/WatchAdButton"));
    // Gives the video and its reward 1.5 seconds of world time before the record is read.
    game.world.RunFor(1.5f);
    EXPECT_EQ(ext::GetActiveWheelOfSpecificCar(Tuning::Golf()), "wheel3");
    EXPECT_TRUE(game.Shows(rows + "Wheel_wheel3/Bought"));
    EXPECT_EQ(game.Text(std::string(kScreen) + "ActionButtons/SelectButton/Text"), "Selected");

    // Another unowned set is hovered and a new rim colour picked; back drops the set, keeps the colour.
    ASSERT_TRUE(game.Click(kMenus + rows + "Wheel_wheel5"));
    EXPECT_EQ(game.ShownWheel(), "wheel5");
    ASSERT_TRUE(game.Slider("Wheels/ColorPicker/HSLBox/Lightness").DragTo(0.2f));
    // Taken from the picker before going back, to be compared with the rim colour that closing the
    // menu writes to the record.
    const engine::Color rim =
        game.world.Find<ColorPicker>(std::string(kMenus) + "Wheels/ColorPicker").currentColor;
    ASSERT_TRUE(game.Back());
    EXPECT_TRUE(camera.isAnimating) << "back tweens the camera home";
    EXPECT_EQ(game.ShownWheel(), "wheel3");
    EXPECT_TRUE(Near(Tuning::Golf()->WheelColor()->Color(), rim));
    // With the 0.1 seconds already spent in Back, this makes about 1.3 seconds since the click,
    // enough for the tween home to finish.
    game.world.RunFor(1.2f);
    EXPECT_EQ(camera.currentCameraPosition, MainMenuCameraAligner::CameraPosition::Default);
    EXPECT_FALSE(camera.isAnimating);
}

TEST(TuningMenus, RemovingTheActiveSpoilerLeavesTheCarWithoutOneAndTheNextOpeningHoversNoRow) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    ASSERT_TRUE(game.Open("Spoilers"));
    const std::string rows = "Spoilers/Scroll View/Content/";
    ASSERT_TRUE(game.Click(kMenus + rows + "Spoiler_spoiler2"));
    ASSERT_TRUE(game.ClickScreen("ActionButtons/BuyButton"));
    ASSERT_TRUE(game.Pay());
    EXPECT_EQ(ext::GetActiveSpoilerOfSpecificCar(Tuning::Golf()), "spoiler2");
    // The event name is built from car, category and item. A count of exactly one catches both a
    // missing and a doubled report.
    EXPECT_EQ(
        engine::services::AnalyticsLog::Events("engine", "Customization_Golf_Spoiler_spoiler2_Purchased")
            .size(),
        1u);
    ASSERT_TRUE(game.ClickScreen("ActionButtons/RemoveButton"));
    EXPECT_EQ(ext::GetActiveSpoilerOfSpecificCar(Tuning::Golf()), "");
    // Pool slots may be null, so the pointer is tested before its game object is asked. Every slot
    // is checked, not just the one of spoiler2.
    for (const auto& spoiler : Tuning::Applier().spoilerPool)
        EXPECT_FALSE(spoiler && spoiler->gameObject().activeSelf()) << "the car still shows a spoiler";
    ASSERT_TRUE(game.Back());
    ASSERT_TRUE(game.Open("Spoilers"));
    EXPECT_FALSE(game.Shows(rows + "Spoiler_spoiler2/Frame"));
    EXPECT_FALSE(Tuning::BuyShown());
}

TEST(TuningMenus, GearboxStagesAreBoughtInOrderWithTheirGainShownAndApplied) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    // The button states expected below hold only for a car without gearbox upgrades, so any other
    // start ends the test here.
    ASSERT_EQ(Tuning::Golf()->GearboxStage(), 0);
    const float delay = Tuning::ShownController().gearShiftingDelay;
    ASSERT_TRUE(game.Open("Gearbox"));
    // Looks the button up anew on each call, since a stage's button disappears once it is bought.
    // Stage 2, for example, gives the path Gearbox/Gearbox2/UpgradeButton.
    auto upgrade = [&](int stage) {
        return &game.world.Find<engine::ui::Button>(std::string(kMenus) + "Gearbox/Gearbox" +
                                                    std::to_string(stage) + "/UpgradeButton");
    };
    EXPECT_TRUE(upgrade(1)->IsInteractable());
    EXPECT_FALSE(upgrade(2)->IsInteractable());
    EXPECT_FALSE(upgrade(3)->IsInteractable());
    EXPECT_TRUE(game.Shows("Gearbox/Gearbox1/Selected"));
    EXPECT_GT(CarUpdateInfoPanel::Instance()->lessShiftTime, 0);
    // The gain is a shorter shift time, so the coloured part of the text must open with a minus
    // sign.
    EXPECT_NE(CarUpdateInfoPanel::Instance()->carInfoText->text().find("<color=#46BC28> (-"),
              std::string::npos);

    ASSERT_TRUE(upgrade(1)->Click());
    ASSERT_TRUE(game.Pay());
    EXPECT_EQ(Tuning::Golf()->GearboxStage(), 1);
    EXPECT_LT(Tuning::ShownController().gearShiftingDelay, delay);
    EXPECT_TRUE(game.Shows("Gearbox/Gearbox1/PurchasedText"));
    EXPECT_FALSE(game.Shows("Gearbox/Gearbox1/UpgradeButton"));
    EXPECT_TRUE(upgrade(2)->IsInteractable());

    ASSERT_TRUE(upgrade(2)->Click());
    ASSERT_TRUE(game.Pay());
    ASSERT_TRUE(upgrade(3)->Click());
    ASSERT_TRUE(game.Pay());
    EXPECT_EQ(Tuning::Golf()->GearboxStage(), 3);
    EXPECT_FLOAT_EQ(CarUpdateInfoPanel::Instance()->lessShiftTime, 0) << "no stage is left to gain from";
    // Searches for the bare colour code, which is broader than the search above, so a gain of
    // either sign would fail it.
    EXPECT_EQ(CarUpdateInfoPanel::Instance()->carInfoText->text().find("46BC28"), std::string::npos);
}

TEST(TuningMenus, EngineHidesTheFactoryStagesAndTheExhaustRaisesOnlyItsOwnStage) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    const float torque = Tuning::ShownController().engineTorque;
    ASSERT_TRUE(game.Open("Engine"));
    // Derived from the car's default torque rather than read from the record, so the next check
    // compares two independent sources.
    const int factory = CarCustomizationApplier::GenerateDefaultEngineState(
        Tuning::ShownController().GetDefaultEngineTorque());
    EXPECT_EQ(Tuning::Golf()->EngineStage(), factory);
    const std::string next = "Engine/EngineStage" + std::to_string(factory + 1);
    // Stages the car already has from the factory must have no entry. With a factory stage of 0
    // the loop body does not run.
    for (int stage = 1; stage <= factory; ++stage)
        EXPECT_FALSE(game.Shows("Engine/EngineStage" + std::to_string(stage)));
    ASSERT_TRUE(game.Shows(next));
    // The gain is rounded up to a whole number: a torque of 205 with 15 percent gives 30.75 and is
    // shown as 31. Dividing by 100.0 keeps the fraction until ceil sees it.
    EXPECT_EQ(
        CarUpdateInfoPanel::Instance()->extraTorque,
        static_cast<int>(std::ceil(
            torque * CarUpgradeManager::Instance()->GetEngineUpgrade(factory + 1)->extraTorquePercentage /
            100.0)));
    ASSERT_TRUE(game.Click(std::string(kMenus) + next + "/UpgradeButton"));
    ASSERT_TRUE(game.Pay());
    EXPECT_EQ(Tuning::Golf()->EngineStage(), factory + 1);
    EXPECT_GT(Tuning::ShownController().engineTorque, torque);
    ASSERT_TRUE(game.Back());

    ASSERT_TRUE(game.Open("TurboAndExhaust"));
    ASSERT_TRUE(game.Click(std::string(kMenus) + "TurboAndExhaust/Exhaust1/UpgradeButton"));
    ASSERT_TRUE(game.Pay());
    // Turbo and exhaust share a menu but have separate stages, so buying one must leave the other,
    // and the engine stage bought before, as they were.
    EXPECT_EQ(Tuning::Golf()->ExhaustStage(), 1);
    EXPECT_EQ(Tuning::Golf()->TurboStage(), 0);
    EXPECT_EQ(Tuning::Golf()->EngineStage(), factory + 1);
}

TEST(TuningMenus, SuspensionSlidersApplyAsTheyMoveAndBackSavesThemOrTheFactoryValuesAfterAReset) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    // Dereferenced and copied before the menu opens, so later writes to the record cannot move
    // this baseline.
    const float saved = *Tuning::Golf()->FSuspensionDistance();
    ASSERT_TRUE(game.Open("Suspensions"));
    EXPECT_EQ(game.Text(std::string(kMenus) + "Suspensions/FrontSuspensionsSliderText"),
              NumberFormat::EnUS().FormatFixed(saved, 2));
    EXPECT_NEAR(Tuning::Applier().GetFrontSuspensionsDistance(), saved, 1e-4f);
    ASSERT_TRUE(game.Slider("Suspensions/FrontSuspensionsSlider").DragTo(0.31f));
    EXPECT_NEAR(Tuning::Applier().GetFrontSuspensionsDistance(), 0.31f, 1e-4f);
    EXPECT_NEAR(*Tuning::Golf()->FSuspensionDistance(), saved, 1e-4f) << "the record waits for the closing";
    ASSERT_TRUE(game.Back());
    EXPECT_NEAR(*Tuning::Golf()->FSuspensionDistance(), 0.31f, 1e-4f);
    EXPECT_NEAR(Tuning::Applier().GetFrontSuspensionsDistance(), 0.31f, 1e-4f);

    ASSERT_TRUE(game.Open("Suspensions"));
    ASSERT_TRUE(game.Click(std::string(kMenus) + "Suspensions/ResetButton"));
    // The record is written on closing, so the factory values can be read from it only after this
    // step.
    ASSERT_TRUE(game.Back());
    const CarDefaultSettings& factory = CarDefaultSettingsManager::Instance()->Find("Golf");
    EXPECT_FLOAT_EQ(*Tuning::Golf()->FSuspensionDistance(), factory.frontSuspensionDistance);
    // A rear value is checked too, although no test step moved it, because the reset concerns both
    // axles.
    EXPECT_FLOAT_EQ(*Tuning::Golf()->RSuspensionDamper(), factory.rearDamper);
}

TEST(TuningMenus, GearingIsSavedAtClosingAndShownAgainAtTheNextOpening) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    ASSERT_TRUE(game.Open("Gearbox"));
    ASSERT_TRUE(game.Slider("Gearbox/FinalDriveRatioSlider").DragTo(4.2f));
    EXPECT_NEAR(Tuning::ShownController().finalRatio, 4.2f, 1e-4f);
    EXPECT_EQ(game.Text(std::string(kMenus) + "Gearbox/FinalDriveRatioSliderText"), "4.20");
    ASSERT_TRUE(game.Back());
    EXPECT_NEAR(Tuning::Golf()->FinalDriveRatio(), 4.2f, 1e-4f);
    ASSERT_TRUE(game.Open("Gearbox"));
    EXPECT_NEAR(game.Slider("Gearbox/FinalDriveRatioSlider").value(), 4.2f, 1e-4f);
}

TEST(TuningMenus, ACategoryLockedForPayOpensAtTheFirstTapWithoutConfirmationAndStaysOpen) {
    // Sets the pay rule before the garage opens, so the category menu finds it on its first
    // showing.
    Tuning game([] {
        RemoteData::Instance().UnlockFeatures().Set(
            "UnlockBrakes",
            RemoteData::UnlockFeatureData(RemoteData::UnlockFeatureData::AchieveType::ByPayPrice, 0,
                                          Cost(700, Currency::Money)));
    });
    ASSERT_TRUE(game.ready);
    EXPECT_FALSE(game.Open("Brakes"));
    ASSERT_TRUE(game.Shows("Customizations/BrakesButton/Locked/LockedByPayPrice"));
    const int cash = GarageWorld::Data()->Cash();
    // The lock is a click target of its own, and tapping it takes the 700 at once; no Pay call
    // follows.
    ASSERT_TRUE(game.Click(std::string(kMenus) + "Customizations/BrakesButton/Locked"));
    EXPECT_EQ(cash - GarageWorld::Data()->Cash(), 700);
    // The key is the button's name joined directly to the word unlocked, with no separator, so
    // renaming the button would lose the unlock.
    EXPECT_EQ(engine::Prefs::GetInt("BrakesButtonunlocked"), 1);
    EXPECT_TRUE(game.Open("Brakes"));
    // Opened once, it stays open whenever the category menu shows again under the same rule.
    ASSERT_TRUE(game.Back());
    ASSERT_TRUE(game.ClickAndWait(std::string(kScreen) + "GarageTabs/MyGarageButton"));
    ASSERT_TRUE(game.ClickAndWait(std::string(kScreen) + "GarageTabs/TuningButton"));
    EXPECT_TRUE(game.Open("Brakes"));
}

TEST(TuningMenus, DriveTypesArePreviewedBoughtAndSelectedAndTheFiguresShowTheDriveType) {
    Tuning game;
    ASSERT_TRUE(game.ready);
    const std::string factory = ext::GetActiveDrivetrainOfSpecificCar(Tuning::Golf());
    ASSERT_FALSE(factory.empty());
    // Picks a type that differs from the factory one in every case: RWD gives AWD, and anything
    // else gives RWD.
    const std::string other = factory == "RWD" ? "AWD" : "RWD";
    ASSERT_TRUE(game.Open("Drivetrain"));
    const std::string rows = "Drivetrain/Scroll View/Content/Drivetrain_";
    EXPECT_TRUE(game.Shows(rows + factory + "/Frame"));
    EXPECT_EQ(game.Text(std::string(kScreen) + "ActionButtons/SelectButton/Text"), "Selected");

    ASSERT_TRUE(game.Click(kMenus + rows + other));
    // A value without a name becomes an empty string here, so it fails the comparison instead of
    // throwing.
    EXPECT_EQ(std::string(EnumName(Tuning::ShownController().wheelTypeChoise).value_or("")), other);
    EXPECT_TRUE(Tuning::BuyShown());
    // Unlike wheels, an unowned drive type offers no video as a way to get it.
    EXPECT_EQ(engine::GameObject::Find(std::string(kScreen) + "ActionButtons/WatchAdButton"), nullptr);
    ASSERT_TRUE(game.ClickScreen("ActionButtons/BuyButton"));
    ASSERT_TRUE(game.Pay());
    EXPECT_TRUE(ext::CheckDrivetrainIsPurchasedOnSpecificCar(Tuning::Golf(), other));
    EXPECT_EQ(ext::GetActiveDrivetrainOfSpecificCar(Tuning::Golf()), other);
    EXPECT_EQ(engine::services::AnalyticsLog::Events("engine",
                                                     "Customization_Golf_Drivetrain_" + other + "_Purchased")
                  .size(),
              1u);

    ASSERT_TRUE(game.Click(kMenus + rows + factory));
    // The factory type is already owned, so selecting it makes it active without a payment.
    ASSERT_TRUE(game.ClickScreen("ActionButtons/SelectButton"));
    EXPECT_EQ(ext::GetActiveDrivetrainOfSpecificCar(Tuning::Golf()), factory);
    // This type is owned but no longer active, so hovering it is still just a preview that Back
    // must undo.
    ASSERT_TRUE(game.Click(kMenus + rows + other));
    ASSERT_TRUE(game.Back());
    EXPECT_EQ(std::string(EnumName(Tuning::ShownController().wheelTypeChoise).value_or("")), factory)
        << "the hovered drive type outlived the menu";

    // The figures name the drive type, and the speed runs straight into its unit.
    ASSERT_TRUE(game.Open("Brakes"));
    const std::string figures = CarUpdateInfoPanel::Instance()->carInfoText->text();
    const std::string speed = "Max Speed: <color=#FFD700>" +
                              NumberFormat::EnUS().Format(Tuning::ShownController().maxSpeed) +
                              "KM/H </color>";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test; the full text is printed on failure.
    EXPECT_EQ(figures.rfind(speed, 0), 0u) << figures;
    EXPECT_NE(figures.find(": <color=#FFD700>" + factory + "</color>\n\n"), std::string::npos) << figures;
}
