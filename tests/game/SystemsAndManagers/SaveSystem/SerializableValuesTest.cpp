/*
 * Checks the colour, vector, quaternion and sticker values of a save record, above all when they
 * mark the record as changed. RaisesFlag runs a callback and tells whether the mark was raised
 * during it, so each action under test sits inside its own callback. Setters compare the new value
 * with what is held and stay quiet when the two count as the same, while Equals on a colour is
 * exact. The texts and JSON are compared letter by letter, because they fix the format.
 */
#include <gtest/gtest.h>

#include "SystemsAndManagers/SaveSystem/CarSticker.h"
#include "SystemsAndManagers/SaveSystem/SerializableColor.h"
#include "SystemsAndManagers/SaveSystem/SerializableQuaternion.h"
#include "SystemsAndManagers/SaveSystem/SerializableVector3.h"
#include "Utilities/Extensions.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/SaveSystem/ChangeFlag.h"

namespace {

using namespace SaveSystemDataArchitecture;

// Building from an engine colour marks the record, while the default constructor does not. The
// digits run red, green, blue, alpha.
TEST(SerializableColor, BuiltFromAnEngineColourMarksTheRecordAndPrintsItsDigits) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    std::shared_ptr<SerializableColor> red;
    EXPECT_TRUE(RaisesFlag([&] { red = std::make_shared<SerializableColor>(engine::Color(1, 0, 0, 1)); }));
    EXPECT_EQ(red->HexColor(), "#FF0000FF");
    EXPECT_EQ(red->ToString(), "<color=FF0000FF>#FF0000FF</color>");
    EXPECT_FALSE(RaisesFlag([] { SerializableColor zero; }));

    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 gives 128, or 80 in hex, and 0.498 *
    // 255 = 126.99 gives 127, or 7F.
    SerializableColor half(engine::Color(0.5f, 0, 0, 1));
    EXPECT_EQ(half.HexColor().substr(1, 2), "80");
    SerializableColor under(engine::Color(0.498f, 0, 0, 1));
    EXPECT_EQ(under.HexColor().substr(1, 2), "7F");
}

TEST(SerializableColor, SettingTheCachedColourAgainDoesNotMarkTheRecord) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    SerializableColor color;
    engine::Color blue(0, 0, 1, 1);
    EXPECT_TRUE(RaisesFlag([&] { color.SetColor(blue); }));
    EXPECT_FALSE(RaisesFlag([&] { color.SetColor(blue); }));
    // A difference of 1e-6 is within the setter's tolerance and raises no mark, yet the new
    // channel value is stored all the same.
    EXPECT_FALSE(RaisesFlag([&] { color.SetColor(engine::Color(0, 0, 1 - 1e-6f, 1)); }));
    EXPECT_EQ(color.b, 1 - 1e-6f);
    EXPECT_TRUE(RaisesFlag([&] { color.SetColor(engine::Color(0, 0.01f, 1, 1)); }));
}

TEST(SerializableColor, AColourReadFromJsonHasNoCacheYet) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    JsonValueConverterForSaveValues converter;
    SerializableColor color;
    // Green arrives as text with a decimal comma, and the converter must read it as 0.5.
    SaveRecordJson::Populate(engine::Json::parse(R"({"r":1,"g":"0,5","b":0,"a":1})"), color, converter);
    EXPECT_EQ(color.g, 0.5f);
    // These are the very channels just loaded, but loading fills no cache to compare with, so the
    // first set counts as a change.
    EXPECT_TRUE(RaisesFlag([&] { color.SetColor(engine::Color(1, 0.5f, 0, 1)); }));
    EXPECT_EQ(SaveRecordJson::WriteRecord(color, converter).dump(), R"({"r":1.0,"g":0.5,"b":0.0,"a":1.0})");
}

TEST(SerializableColor, TheCacheIsNotRefreshedWhenChannelsChangeDirectly) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    SerializableColor color(engine::Color(1, 1, 1, 1));
    // Writing a channel directly bypasses the setter, so Color() still returns the white it was
    // built with.
    color.r = 0;
    EXPECT_EQ(color.Color().r, 1.0f);
}

TEST(SerializableColor, EqualityIsExactAndRefusesUnrelatedObjects) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    auto a = std::make_shared<SerializableColor>(engine::Color(0.2f, 0.4f, 0.6f, 1));
    auto b = std::make_shared<SerializableColor>(engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_TRUE(a->Equals(*b));
    EXPECT_TRUE(a->Equals(engine::Color(0.2f, 0.4f, 0.6f, 1)));
    // Even 1e-7 makes two colours unequal here, although SetColor lets a larger difference of 1e-6
    // pass as the same.
    EXPECT_FALSE(a->Equals(engine::Color(0.2f, 0.4f, 0.6f + 1e-7f, 1)));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_TRUE(SerializableColor::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(SerializableColor::AreEqual(a, nullptr));
    EXPECT_TRUE(SerializableColor::AreEqual(a, b));
    // The message is checked along with the type, so the exception is caught by hand; FAIL ends
    // the test if nothing is thrown.
    try {
        a->Equals(std::string("red"));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "!!!");
    }
    // 0.0f and -0.0f compare equal though their bits differ, so their hashes must agree too.
    SerializableColor plusZero, minusZero;
    minusZero.r = -0.0f;
    EXPECT_EQ(plusZero.GetHashCode(), minusZero.GetHashCode());
}

TEST(SerializableVector3, PrintsTwoDecimalsAndComparesBySquaredDistance) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    SerializableVector3 v(engine::Vector3(1, 2.5f, -3));
    EXPECT_EQ(v.ToString(), "(1.00, 2.50, -3.00)");
    // The squared distance is about 1e-12 here and counts as no move; the next step of 0.1 gives
    // 0.01 and marks the record.
    EXPECT_FALSE(RaisesFlag([&] { v.SetVector3(engine::Vector3(1, 2.5f, -3 + 1e-6f)); }));
    EXPECT_TRUE(RaisesFlag([&] { v.SetVector3(engine::Vector3(1, 2.5f, -2.9f)); }));
    EXPECT_FALSE(v.Equals(engine::Vector3(1, 2.5f, -3)));
    EXPECT_THROW(v.Equals(42), std::invalid_argument);
}

TEST(SerializableQuaternion, PrintsFiveDecimalsAndTellsARotationFromItsNegation) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    auto quarter = engine::Quaternion::AngleAxis(90, engine::Vector3::up());
    SerializableQuaternion q(quarter);
    // A quarter turn about the up axis has y = sin 45° and w = cos 45°, both 0.70711.
    EXPECT_EQ(q.ToString(), "(0.00000, 0.70711, 0.00000, 0.70711)");
    EXPECT_FALSE(RaisesFlag([&] { q.SetQuaternion(quarter); }));
    // The negated quaternion describes the same rotation, but the components are what is compared,
    // so it counts as new.
    EXPECT_TRUE(RaisesFlag([&] { q.SetQuaternion({-quarter.x, -quarter.y, -quarter.z, -quarter.w}); }));
    SerializableQuaternion fresh;
    // A default value is all zeros, not the identity rotation, whose w would be 1.
    EXPECT_EQ(fresh.w, 0.0f);
}

TEST(CarSticker, ANewStickerWritesZeroValuesAndNulls) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    CarSticker sticker;
    // Reading parts that were never set must not count as a change.
    EXPECT_FALSE(RaisesFlag([&] {
        sticker.Position();
        sticker.Rotation();
        sticker.Scale();
        sticker.Color();
    }));
    EXPECT_EQ(
        Extensions::SerializeSaveSystemObject(sticker),
        R"({"Id":null,"Position":{"x":0.0,"y":0.0,"z":0.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0},)"
        R"("Scale":{"x":0.0,"y":0.0,"z":0.0},"Color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"IsText":false,)"
        R"("Text":null,"FontId":null,"Italic":false,"Bold":false,"TextCharacterSpacing":0.0})");
}

TEST(CarSticker, SettersMarkTheRecordOnlyForNewValues) {
    engine::testing::TestWorld world;  // the run whose record the values mark
    CarSticker sticker;
    // An empty text differs from no text, so going from null to empty and back marks the record
    // both times.
    EXPECT_TRUE(RaisesFlag([&] { sticker.SetText(std::string()); }));
    EXPECT_FALSE(RaisesFlag([&] { sticker.SetText(std::string()); }));
    EXPECT_TRUE(RaisesFlag([&] { sticker.SetText(std::nullopt); }));
    EXPECT_TRUE(RaisesFlag([&] { sticker.SetTextCharacterSpacing(4); }));
    EXPECT_FALSE(RaisesFlag([&] { sticker.SetTextCharacterSpacing(4); }));

    // A zero vector equals what an unset position counts as, so there is no mark, but the sticker
    // still keeps this very object.
    auto zero = std::make_shared<SerializableVector3>();
    EXPECT_FALSE(RaisesFlag([&] { sticker.SetPosition(zero); }));
    EXPECT_EQ(sticker.Position(), zero);
    EXPECT_TRUE(RaisesFlag(
        [&] { sticker.SetScale(std::make_shared<SerializableVector3>(engine::Vector3(1, 1, 1))); }));
    // A null rotation is refused, whereas a null colour is accepted below.
    EXPECT_THROW(sticker.SetRotation(nullptr), engine::NullReferenceError);

    // The editor builds the values from engine values every time, which always marks the record.
    EXPECT_TRUE(RaisesFlag(
        [&] { sticker.SetColor(std::make_shared<SerializableColor>(engine::Color(0, 0, 0, 0))); }));
    EXPECT_TRUE(RaisesFlag([&] { sticker.SetColor(nullptr); }));
    // With no colour stored a zero colour is compared, which an absent one never equals.
    EXPECT_TRUE(RaisesFlag([&] { sticker.SetColor(nullptr); }));
}

}  // namespace
