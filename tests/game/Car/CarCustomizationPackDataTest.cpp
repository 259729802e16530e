/*
 * Checks the text form of a car's customization: a JSON array of 26 strings, whose element 3 is
 * itself the JSON text of the sticker list. Snapshots are filled from factory defaults, from a
 * saved car or by hand, then written with Serialize and read back with Deserialize. The round-trip
 * tests use extreme values to show that nothing is lost, and one test hands the text to a separate
 * JSON reader. The hostile cases each spoil a text in one way and require an error that leaves the
 * existing snapshot unchanged. The last test accepts the sticker limits themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>

#include "Car/CarCustomizationPackData.h"
#include "Car/CarDefaultSettingsManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "Utilities/Extensions.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

namespace {

using SaveSystemDataArchitecture::CarSticker;
using SaveSystemDataArchitecture::SerializableColor;
using SaveSystemDataArchitecture::SerializableQuaternion;
using SaveSystemDataArchitecture::SerializableVector3;
namespace ext = SaveSystemExtensions;

// The record is made in the world's scene, so the world has to be declared first. The step in the
// constructor gives the scene a frame before a test body touches the record.
struct Snapshot : ::testing::Test {
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record = GivePlayerRecord(world.scene());

    Snapshot() { world.Step(); }

    static engine::Json Elements(const std::string& text) { return engine::Json::parse(text); }
};

// The index varies ids, fonts and flags so that neighbouring stickers differ. For example, 17
// gives id "s1", font "f2", x near 1.7, and neither text nor bold.
std::shared_ptr<CarSticker> Sticker(int i, const std::string& text) {
    auto s = std::make_shared<CarSticker>();
    s->SetId("s" + std::to_string(i % 16));
    auto p = std::make_shared<SerializableVector3>();
    p->x = 0.1f * i, p->y = -1e-7f * i, p->z = 3.4e38f;
    s->SetPosition(p);
    auto r = std::make_shared<SerializableQuaternion>();
    r->x = 0.70710677f, r->w = -0.70710677f;
    s->SetRotation(r);
    auto scale = std::make_shared<SerializableVector3>();
    // The smallest positive float: a writer with too few digits, or a reader that rounds tiny
    // values to zero, would lose it.
    scale->x = scale->y = scale->z = std::numeric_limits<float>::denorm_min();
    s->SetScale(scale);
    s->SetColor(std::make_shared<SerializableColor>(engine::Color{0.2f, 1.0f / 3.0f, 0, 0.5f}));
    s->SetIsText(i % 2 == 0);
    s->SetText(text);
    s->SetFontId("f" + std::to_string(i % 3));
    s->SetItalic(true);
    s->SetBold(i % 3 == 0);
    s->SetTextCharacterSpacing(-20.25f);
    return s;
}

// 30 stickers with 100-character texts that need escaping, long ids and extreme numbers.
CarCustomizationPackData Maximal() {
    CarCustomizationPackData pack;
    // The fields are set in the order in which they appear in the text, so counting from 0 gives
    // their element: stickers are 3, frontCamber is 10 and drivetrain is 25.
    pack.carPaintSmothness = 0.1f;
    // Negative zero equals zero in a comparison, so its sign survives only if it is written out.
    pack.carPaintMetallic = -0.0f;
    pack.carPaintColor = "#01020304";
    pack.stickers = std::make_shared<std::vector<std::shared_ptr<CarSticker>>>();
    std::string hundred;
    // 50 quotes and 50 two-byte letters make 100 characters but 150 bytes, so the text limit has
    // to count characters. A quote grows to four bytes in the final text, because it is escaped
    // once in the sticker list and again in the outer array.
    for (int k = 0; k < 100; ++k) hundred += k % 2 ? "\"" : "\xC3\xA9";  // quotes and é: 100 characters
    for (int i = 0; i < 30; ++i) pack.stickers->push_back(Sticker(i, hundred));
    pack.glassPaintColor = "#FFFFFFFF";
    // Colour and id strings are carried as they are; the round trip must not reject or tidy a
    // value that is no colour.
    pack.neonLightColor = "not a colour";
    pack.wheelId = std::string(200, 'w') + "\u20AC";
    pack.wheelColor = "#ABCDEF12";
    pack.spoilerId = "spoiler7";
    pack.spoilerColor = "";
    pack.frontCamber = -3.4028235e38f;
    // This literal rounds to the smallest positive float, while frontCamber above holds the lowest
    // finite one.
    pack.rearCamber = 1e-45f;
    pack.frontSuspensionDistance = 0.1f;
    pack.rearSuspensionDistance = 1.0f / 3.0f;
    pack.frontSpringForce = 123456.79f;
    pack.rearSpringForce = 1e21f;
    pack.frontDamper = 2e-5f;
    pack.rearDamper = 0;
    pack.finalDriveRatio = 3.7f;
    pack.gearShiftingThreshold = 0.85f;
    pack.engineUpgradeStage = std::numeric_limits<int>::max();
    pack.gearBoxUpgradeStage = std::numeric_limits<int>::min();
    pack.brakesUpgradeStage = -1;
    pack.turboUpgradeStage = 1;
    pack.exhaustUpgradeStage = 0;
    pack.drivetrain = "awd";
    return pack;
}

TEST_F(Snapshot, FactoryDefaultsGiveNoSpoilerAndAnEmptyStickerList) {
    CarCustomizationPackData pack;
    pack.LoadDefault("Golf");
    EXPECT_EQ(pack.spoilerId, "");
    const auto elements = Elements(pack.Serialize());
    // Later tests address elements by number, so a field added in the middle would move the ones
    // after it and break them, along with texts already written.
    ASSERT_EQ(elements.size(), 26u);
    EXPECT_EQ(elements[3], "[]");
    EXPECT_EQ(elements[8], "");
    EXPECT_EQ(elements[25], "FWD");
    EXPECT_EQ(elements[2],
              Extensions::ToHexColor(CarDefaultSettingsManager::Instance()->Find("Golf").carPaintColor));
    try {
        // An unknown car has to end in an exception that names it, not in a half-filled snapshot
        // that passes for defaults.
        pack.LoadDefault("Phantom");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CarDefaultSettingsManager.Find: Phantom");
    }
}

TEST_F(Snapshot, ASavedCarIsCopiedSoLaterEditsDoNotReachTheSnapshot) {
    // The car has to be unlocked before GetCar can give the entry that this test edits.
    ext::UnlockCar(record->Cars(), "GTR");
    auto car = ext::GetCar(record->Cars(), "GTR");
    car->Stickers()->push_back(Sticker(1, "GO"));
    car->BodyMaterialData()->MainColor()->SetColor({1, 0, 0, 1});

    CarCustomizationPackData owned;
    owned.Load("GTR");
    // Two hex digits per channel with alpha last: red 1 becomes FF, green and blue 00, alpha 1
    // becomes FF.
    EXPECT_EQ(owned.carPaintColor, "#FF0000FF");
    EXPECT_EQ(owned.spoilerId, "spoiler1");
    ASSERT_EQ(owned.stickers->size(), 1u);
    // The list holds shared pointers, so copying the vector alone would let this edit show in the
    // snapshot. The stickers themselves have to be cloned.
    car->Stickers()->front()->SetText("CHANGED");
    EXPECT_EQ(owned.stickers->front()->Text(), "GO");

    // A car the player does not own is dressed from its factory defaults.
    CarCustomizationPackData notOwned, factory;
    notOwned.Load("Golf");
    factory.LoadDefault("Golf");
    EXPECT_EQ(notOwned.Serialize(), factory.Serialize());

    // A saved car that lacks a value is refused; the gap is not filled with a default.
    car->SetFCamber(std::nullopt);
    EXPECT_THROW(owned.Load(car), std::exception);
}

TEST_F(Snapshot, AMaximalSnapshotRoundTripsExactly) {
    const CarCustomizationPackData pack = Maximal();
    const std::string text = pack.Serialize();
    EXPECT_LE(text.size(), CarCustomizationPackData::kMaxTextBytes);
    CarCustomizationPackData read;
    read.Deserialize(text);
    // Equal texts cover the whole snapshot at once, but would also agree if a value were lost on
    // the first write. The single checks below compare with the original values for that reason.
    EXPECT_EQ(read.Serialize(), text);
    EXPECT_EQ(read.wheelId, pack.wheelId);
    EXPECT_EQ(read.frontCamber, pack.frontCamber);
    EXPECT_EQ(read.rearCamber, 1e-45f);
    // The sign bit is tested because comparing -0.0 with 0.0 gives true.
    EXPECT_TRUE(std::signbit(read.carPaintMetallic));
    EXPECT_EQ(read.engineUpgradeStage, pack.engineUpgradeStage);
    ASSERT_EQ(read.stickers->size(), 30u);
    EXPECT_EQ(read.stickers->back()->Text(), pack.stickers->back()->Text());
    EXPECT_EQ(read.stickers->back()->Scale()->x, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(read.stickers->back()->Color()->g, 1.0f / 3.0f);
    // Texts are written in the shortest form that reads back, plain or with an exponent.
    const auto elements = Elements(text);
    // The stored float is really about 0.10000000149, yet 0.1 reads back to the same bits.
    // Exponents carry a sign and at least two digits, as in 2E-05.
    EXPECT_EQ(elements[0], "0.1");
    EXPECT_EQ(elements[10], "-3.4028235E+38");
    EXPECT_EQ(elements[16], "2E-05");
}

TEST_F(Snapshot, ExtraElementsAreIgnoredAndNumbersReadInBothForms) {
    CarCustomizationPackData pack;
    pack.LoadDefault("AudiR8");
    auto elements = Elements(pack.Serialize());
    // Elements 10 and 11 are the front and rear camber: one gets an exponent, the other
    // surrounding spaces. An unchanged wheelId shows that the extra element disturbed nothing
    // else.
    elements[10] = "-1.5e0";
    elements[11] = "  2.5  ";
    elements.push_back("a 27th element");
    CarCustomizationPackData read;
    read.Deserialize(elements.dump());
    EXPECT_EQ(read.frontCamber, -1.5f);
    EXPECT_EQ(read.rearCamber, 2.5f);
    EXPECT_EQ(read.wheelId, pack.wheelId);
}

TEST_F(Snapshot, ASavedCarsTextIsAnArrayOf26StringsToAnotherJsonReader) {
    ext::UnlockCar(record->Cars(), "Chiron");
    auto car = ext::GetCar(record->Cars(), "Chiron");
    car->Stickers()->push_back(Sticker(0, "Gr\xC3\xBC\xC3\x9F \"dich\""));
    CarCustomizationPackData pack;
    pack.Load(car);
    const auto file = world.DataPath() / "car.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before jq opens it. Binary mode keeps the bytes as written.
    std::ofstream(file, std::ios::binary) << pack.Serialize();
    // With -e, jq exits with 0 only if the filter yields something other than false or null. The
    // filter decodes element 3 a second time with fromjson, which proves the double escaping. The
    // test needs jq on the path, since a command that is not found also gives a non-zero status.
    const std::string command =
        "jq -e 'type == \"array\" and length == 26 and all(type == \"string\") and (.[3] | fromjson | "
        "length == 1 and .[0].Text == \"Grüß \\\"dich\\\"\")' '" +
        file.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << pack.Serialize();
}

// The text is a function because WithElement loads factory defaults: it runs inside the test, once
// a world exists, and not while the cases are being registered.
struct Hostile {
    const char* what;
    std::function<std::string()> text;
    const char* message;  // a piece of the error
};

// Starts from a valid text and spoils one element, so an error can be traced to that element. The
// value is JSON and not a string, which lets a case pass a number or null.
std::string WithElement(size_t index, engine::Json value) {
    CarCustomizationPackData pack;
    pack.LoadDefault("Golf");
    auto elements = engine::Json::parse(pack.Serialize());
    elements[index] = std::move(value);
    return elements.dump();
}

// The list goes in as a string, and dump adds the outer level of escaping.
std::string Stickers(const std::string& stickers) {
    return WithElement(3, stickers);
}

// The cases below search this text for exact pieces such as an empty Text, so its spacing and key
// order matter to them.
const char* kSticker =
    R"({"Id":"s1","Position":{"x":0,"y":0,"z":0},"Rotation":{"x":0,"y":0,"z":0,"w":1},"Scale":{"x":1,"y":1,"z":1},)"
    R"("Color":{"r":1,"g":1,"b":1,"a":1},"IsText":false,"Text":"","FontId":"f0","Italic":false,"Bold":false,)"
    R"("TextCharacterSpacing":0})";

// Three copies of x give [x,x,x], and a count of 0 gives [].
std::string Repeat(const std::string& item, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + item;
    return out + "]";
}

// Changes the first match only. The piece has to be present: otherwise find returns npos and
// replace throws std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

class HostileText : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileText, LeavesTheSnapshotAsItWasWithAClearError) {
    engine::testing::TestWorld world;
    // Starting from a full snapshot with unusual values makes a partly applied read visible in the
    // comparison at the end.
    CarCustomizationPackData pack = Maximal();
    const std::string before = pack.Serialize();
    const std::string text = GetParam().text();
    try {
        pack.Deserialize(text);
        FAIL() << GetParam().what << " was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("CarCustomizationPackData.Deserialize: "), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(pack.Serialize(), before);
}

// The cases sit just past a limit or break one rule. 17 brackets exceed a depth of 16, 1e39
// exceeds the float maximum of about 3.4e38, and 99999999999 exceeds the int maximum of
// 2147483647. The expected piece of the message shows that the intended check fired and not an
// earlier one.
INSTANTIATE_TEST_SUITE_P(
    , HostileText,
    ::testing::Values(
        Hostile{"broken JSON", [] { return std::string(R"(["0.5","0.1")"); }, "is not JSON"},
        Hostile{"an object", [] { return std::string(R"({"a":1})"); }, "not a JSON array"},
        Hostile{"25 elements",
                [] {
                    auto e = engine::Json::parse(WithElement(0, "0"));
                    // Removes the last element, the drivetrain, which leaves 25.
                    e.erase(e.size() - 1);
                    return e.dump();
                },
                "fewer than 26"},
        Hostile{"a number element", [] { return WithElement(6, 7); }, "element 6 is not a string"},
        Hostile{"a null element", [] { return WithElement(25, nullptr); }, "element 25 is not a string"},
        Hostile{"NaN", [] { return WithElement(0, "NaN"); }, "element 0 (carPaintSmothness) is not a finite"},
        Hostile{"Infinity", [] { return WithElement(18, "-Infinity"); }, "finalDriveRatio"},
        Hostile{"a huge float", [] { return WithElement(14, "1e39"); }, "frontSpringForce"},
        Hostile{"a huge whole number", [] { return WithElement(20, "99999999999"); }, "engineUpgradeStage"},
        Hostile{"a fraction as a stage", [] { return WithElement(24, "1.5"); }, "exhaustUpgradeStage"},
        Hostile{"a word as a number", [] { return WithElement(12, "fast"); }, "frontSuspensionDistance"},
        Hostile{"over 64 KiB", [] { return WithElement(6, std::string(70000, 'w')); }, "more than 65536"},
        Hostile{"nested deeper than 16", [] { return std::string(17, '[') + std::string(17, ']'); },
                "nested deeper than 16"},
        Hostile{"stickers nested deeper than 16",
                [] { return Stickers(std::string(17, '[') + std::string(17, ']')); },
                "the sticker list is nested"},
        Hostile{"stickers that are not JSON", [] { return Stickers("[{"); }, "the sticker list is not JSON"},
        Hostile{"stickers in an object", [] { return Stickers(R"({"Id":"s1"})"); }, "not a JSON array"},
        Hostile{"31 stickers", [] { return Stickers(Repeat(kSticker, 31)); }, "more than 30"},
        Hostile{"a missing sticker", [] { return Stickers("[null]"); }, "sticker 0 is empty"},
        Hostile{"a sticker of the wrong type", [] { return Stickers(R"([{"Position":"here"}])"); },
                "the sticker list does not read"},
        Hostile{"a NaN string in a sticker",
                [] {
                    // JSON has no NaN literal, so it is sent as a string. The sticker reader takes
                    // such a string as a float, which leaves the finite check to refuse it.
                    return Stickers(
                        "[" + Replace(kSticker, R"("x":0,"y":0,"z":0})", R"("x":"NaN","y":0,"z":0})") + "]");
                },
                "not finite"},
        Hostile{"an infinite sticker colour",
                [] { return Stickers("[" + Replace(kSticker, R"("r":1)", R"("r":"-Infinity")") + "]"); },
                "not finite"},
        Hostile{"a 101-character text",
                [] {
                    return Stickers(
                        "[" +
                        Replace(kSticker, R"("Text":"")", "\"Text\":\"" + std::string(101, 'x') + "\"") +
                        "]");
                },
                "longer than 100 characters"}));

TEST(SnapshotText, ThirtyStickersAndHundredCharacterTextsAreTheLimitsNotPastThem) {
    engine::testing::TestWorld world;
    std::string sticker = Replace(kSticker, R"("Text":"")", "\"Text\":\"" + std::string(100, 'x') + "\"");
    CarCustomizationPackData pack;
    // The counterpart of the hostile cases with 31 stickers and 101 characters: one less of both
    // has to be read.
    pack.Deserialize(Stickers(Repeat(sticker, 30)));
    EXPECT_EQ(pack.stickers->size(), 30u);
    // Unknown ids are kept for the parts that dress the car to tolerate.
    pack.Deserialize(Stickers(Repeat(Replace(kSticker, R"("Id":"s1")", R"("Id":"s404")"), 1)));
    EXPECT_EQ(pack.stickers->front()->Id(), "s404");
}

}  // namespace
