// The record file's text is the one the save system has always written: the record's JSON tree,
// written by the JSON library with every character outside ASCII escaped and the floats in the
// save file's form. The writer below is that writer, kept as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SystemsAndManagers/SaveSystem/SaveRecordJson.h"
#include "Utilities/NumberFormat.h"
#include "engine/crypto/Utf.h"
#include "game/SystemsAndManagers/SaveSystem/MaximalRecord.h"
#include "game/SystemsAndManagers/SaveSystem/SaveWorld.h"

namespace {

using namespace save_testing;
namespace Records = SaveSystemDataArchitecture;

void ReferenceText(const engine::Json& json, std::string& out) {
    switch (json.type()) {
        case engine::Json::value_t::object: {
            if (json.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (auto it = json.begin(); it != json.end(); ++it) {
                if (!first) out += ',';
                first = false;
                out += engine::Json(it.key()).dump(-1, ' ', true);
                out += ":";
                ReferenceText(it.value(), out);
            }
            out += '}';
            return;
        }
        case engine::Json::value_t::array: {
            if (json.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& item : json) {
                if (!first) out += ',';
                first = false;
                ReferenceText(item, out);
            }
            out += ']';
            return;
        }
        case engine::Json::value_t::number_float: {
            const float value = NumberFormat::NarrowToSingle(json.get<double>());
            out += std::isfinite(value) ? JsonValueConverterForSaveValues::FloatText(value)
                                        : json.dump(-1, ' ', true);
            return;
        }
        default:
            out += json.dump(-1, ' ', true);
            return;
    }
}

std::string ReferenceText(Records::PlayerData& record) {
    JsonValueConverterForSaveValues converter;
    std::string out;
    ReferenceText(SaveRecordJson::WriteRecord(record, converter), out);
    return out;
}

// Texts that every escape of the writer meets, floats without a JSON number, names and nulls.
void FillAwkward(Records::PlayerData& record) {
    record.SetUsername(
        std::string("Ay\xC5\x9F"
                    "e \xF0\x9F\x9A\x97"));  // Ayşe and a car outside the 16-bit range
    record.SetGold(-2147483647 - 1);
    static constexpr char kControls[] = "tab\there, bell\a, nul\0, del\x7F, \"quoted\" \\ /";
    record.AppVersionHistory()->push_back(std::string(kControls, sizeof kControls - 1));
    record.AppVersionHistory()->push_back("");
    auto car = std::make_shared<Records::Car>();
    car->SetId(std::string("\x01\x1F\b\f\n\r"));
    car->SetFinalDriveRatio(std::numeric_limits<float>::quiet_NaN());
    car->SetGearShiftingThreshold(std::numeric_limits<float>::infinity());
    car->SetFCamber(-std::numeric_limits<float>::infinity());
    car->SetRCamber(1e-7f);
    car->SetFSuspensionDistance(3.4e38f);
    auto sticker = std::make_shared<Records::CarSticker>();
    sticker->SetText(std::string("\xC3\x87ok h\xC4\xB1zl\xC4\xB1"));  // Çok hızlı
    car->Stickers()->push_back(sticker);
    record.Cars()->push_back(car);
    record.Cars()->push_back(std::make_shared<Records::Car>());
    record.OtherData()->FreeRewardsGetted()->push_back(FreeRewardButtonUI::RewardType{});
    record.DailySystemsData()->SetOldOrActiveMissionsJson(std::string(R"({"a":"\u00e9"})"));
    record.NetworkData()->SetServerRegion(ServerRegion::Region::Japan);
}

// The largest record with absent cars among the others, some in the first places of the list.
void FillMaximalWithGaps(Records::PlayerData& record) {
    FillMaximal(record);
    auto& cars = *record.Cars();
    for (size_t at : {size_t{1}, size_t{2}, size_t{17}, cars.size()}) cars.insert(cars.begin() + at, nullptr);
}

}  // namespace

TEST(SaveFileText, TheRecordFileHoldsTheTextTheWriterAlwaysWrote) {
    for (auto fill : {&FillAwkward, &FillMaximal, &FillMaximalWithGaps}) {
        SaveWorld w;
        w.LogIn(LoginInfo::LoginMethod::Guest);
        Records::PlayerData& record = *SaveSystem::PlayerData();
        fill(record);
        SaveSystem::SaveLocal(true);
        const std::string expected = ReferenceText(record);
        EXPECT_EQ(SaveWorld::Deciphered(w.DataFile()), expected);
        EXPECT_EQ(SaveSystem::SerializeData(record), expected);
        // The copy a save takes (its long lists taken by several threads) gives the same JSON tree.
        JsonValueConverterForSaveValues converter;
        EXPECT_EQ(SaveRecordJson::Tape::Of(record).ToJson(converter),
                  SaveRecordJson::WriteRecord(record, converter));

        // A save on a task writes the same, also when the record changes as soon as it was asked for.
        bool saved = false;
        SaveSystem::AsyncSaveLocal([&] { saved = true; }, true);
        record.SetGold(7);
        ASSERT_TRUE(w.SettleUntil([&] { return saved; }));
        EXPECT_EQ(SaveWorld::Deciphered(w.DataFile()), expected);
    }
}

TEST(SaveFileText, TheCipherRefusesExactlyTheTextsWhoseUtf8AndUtf16LengthsDiffer) {
    for (const std::string& text :
         {std::string(), std::string("plain ASCII \x01\x7F"), std::string("\xC3\xA9"),
          std::string("a\xF0\x9F\x9A\x97"), std::string("\xFF"), std::string("ok\xC3"),
          std::string("\xED\xA0\x80"), std::string(1, '\0')}) {
        const bool differs =
            !engine::crypto::Utf::IsValidUtf8(text) || engine::crypto::Utf::Utf16Length(text) != text.size();
        EXPECT_EQ(EncryptionAndDecryption::IsIncludingNonASCIICharacter(text), differs) << text;
    }
}
