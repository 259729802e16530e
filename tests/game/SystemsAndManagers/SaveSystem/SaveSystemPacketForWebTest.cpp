/*
 * Checks how the player record is cut into field and value packets for upload, and how the packer
 * remembers what the server has confirmed. Pack compares the record with the confirmed copy kept
 * for an account and leaves the differing fields in packets; MarkAsSynced then enters the sent
 * values in that copy. Until a confirmation arrives, the same fields are packed again. The copy
 * belongs to one account at a time, so packing for another starts from nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemPacketForWeb.h"
#include "Utilities/Extensions.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace SaveSystemDataArchitecture;
using Packet = SaveSystemPacketForWeb::Packet;

// Keeps the packets' order, so comparing the result checks the sequence as well as the choice of
// fields.
std::vector<std::string> FieldsOf(const std::vector<Packet>& packets) {
    std::vector<std::string> fields;
    for (const auto& p : packets) fields.push_back(p.field);
    return fields;
}

std::shared_ptr<Car> CarNamed(const char* id) {
    auto car = std::make_shared<Car>();
    car->SetId(std::string(id));
    return car;
}

// Starts with a name, some gold and two cars, and leaves the other fields at their defaults, so
// both set and unset values pass through the packer.
struct Packer : ::testing::Test {
    engine::testing::TestWorld world;
    PlayerData record;
    SaveSystemPacketForWeb packer;

    Packer() {
        record.SetUsername(std::string("Ana"));
        record.SetGold(100);
        record.SetCars(std::make_shared<std::vector<std::shared_ptr<Car>>>(
            std::vector<std::shared_ptr<Car>>{CarNamed("Golf"), CarNamed("Mustang_Premium")}));
    }
    // Packs for one account and has the server confirm what was packed.
    std::vector<Packet> PackAndConfirm(const std::string& account = "player-1") {
        packer.Pack(Json(), account);
        // Copied, because the next Pack changes the packer's own list while the caller still wants
        // to examine what was sent.
        auto sent = *packer.packets;
        packer.MarkAsSynced(account, sent);
        return sent;
    }
    // Writes the record anew on each call, so a setter used between two packs shows up in the
    // second.
    engine::Json Json() {
        JsonValueConverterForSaveValues converter;
        return SaveRecordJson::WriteRecord(record, converter);
    }
};

TEST_F(Packer, EveryFieldOfTheRecordButTheUserIdIsSynchronisedUnderItsSaveKey) {
    // A field added to the record or to the web protocol alone would be lost on the server.
    const engine::Json written = Json();
    std::vector<std::string> recordFields;
    for (const auto& item : written.items())
        if (item.key() != "UserID") recordFields.push_back(item.key());
    // The upload's order is its own (the version history and the test drives trade places).
    auto synchronised = SaveSystemPacketForWeb::Fields::AllFields();
    // Sorting both sides limits this to which fields there are; their order is checked by the next
    // test.
    std::sort(recordFields.begin(), recordFields.end());
    std::sort(synchronised.begin(), synchronised.end());
    EXPECT_EQ(recordFields, synchronised);
}

TEST_F(Packer, TheFirstPackCarriesEveryFieldInTheirOrderWithTheSaveTexts) {
    auto sent = PackAndConfirm();
    EXPECT_EQ(FieldsOf(sent), SaveSystemPacketForWeb::Fields::AllFields());
    ASSERT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent.front().field, "Username");
    EXPECT_EQ(sent.back().field, "OtherData");

    // Each text is exactly what the save file holds for that field.
    auto save = engine::Json::parse(SaveSystem::SerializeData(record));
    // Names and plain numbers travel as bare text, so Ana has no JSON quotes around it. The other
    // fields travel as the JSON text the save file holds.
    for (const auto& packet : sent) {
        if (packet.field == "Username")
            EXPECT_EQ(packet.value, "Ana");
        else if (packet.field == "Gold")
            EXPECT_EQ(packet.value, "100");
        else if (packet.field == "Cash" || packet.field == "UserLevel")
            EXPECT_EQ(packet.value, "0");
        else
            EXPECT_EQ(packet.value, save[packet.field].dump()) << packet.field;
    }
    EXPECT_EQ(packer.lastSyncedPackets->size(), 15u);
}

TEST_F(Packer, NothingChangedPacksNothingAndKeepsTheConfirmedCopy) {
    PackAndConfirm();
    // Copies the contents, not the pointer, so a change made in place by the next Pack would be
    // noticed.
    auto before = *packer.lastSyncedPackets;
    packer.Pack(Json(), "player-1");
    EXPECT_TRUE(packer.packets->empty());
    EXPECT_EQ(*packer.lastSyncedPackets, before);
}

TEST_F(Packer, OnlyTheChangedFieldsArePackedNewestInTheCopyFirst) {
    PackAndConfirm();
    // One plain value and one value deep inside a list entry. The second makes the whole Cars
    // field go again, since fields are compared and sent as complete texts.
    record.SetGold(250);
    (*record.Cars())[1]->SetEngineStage(3);
    auto sent = PackAndConfirm();
    // A partial pack does not follow the upload order: there Gold is at index 1 and Cars at index
    // 6, yet Cars comes first here.
    EXPECT_EQ(FieldsOf(sent), (std::vector<std::string>{"Cars", "Gold"}));
    EXPECT_EQ(sent[1].value, "250");
    const auto& copy = *packer.lastSyncedPackets;
    ASSERT_EQ(copy.size(), 15u);
    // Confirmed changes replace their old entries and move to the end of the copy. The 13
    // untouched fields take indexes 0 to 12, then come Cars and Gold, and the total stays at 15.
    EXPECT_EQ(copy[13].field, "Cars");
    EXPECT_EQ(copy[14].field, "Gold");
    EXPECT_EQ(copy[14].value, "250");
}

TEST_F(Packer, AValueChangedAndChangedBackIsNotPacked) {
    PackAndConfirm();
    // Values are compared with the confirmed copy, not tracked by setter calls, so going from 100
    // to 5 and back leaves nothing to send.
    record.SetGold(5);
    record.SetGold(100);
    packer.Pack(Json(), "player-1");
    EXPECT_TRUE(packer.packets->empty());
}

TEST_F(Packer, ANegativeAmountIsItsDecimalText) {
    // The lowest 32-bit int, written as a subtraction because 2147483648 alone does not fit in an
    // int before the minus is applied.
    record.SetGold(-2147483647 - 1);
    record.SetCash(-40);
    auto sent = PackAndConfirm();
    EXPECT_EQ(sent[1].value, "-2147483648");
    EXPECT_EQ(sent[2].value, "-40");
}

TEST_F(Packer, FieldsStayToSendUntilTheServerConfirmsThem) {
    packer.Pack(Json(), "player-1");
    ASSERT_EQ(packer.packets->size(), 15u);
    // The upload failed: nothing was confirmed, so the next pack carries everything again.
    record.SetGold(300);
    packer.Pack(Json(), "player-1");
    EXPECT_EQ(FieldsOf(*packer.packets), SaveSystemPacketForWeb::Fields::AllFields());
    EXPECT_EQ((*packer.packets)[1].value, "300");
    // Makes 300 the confirmed amount, so that the 301 set next is the one difference.
    packer.MarkAsSynced("player-1", *packer.packets);

    // A failed upload of one change: the change goes again with the next one.
    record.SetGold(301);
    packer.Pack(Json(), "player-1");
    EXPECT_EQ(FieldsOf(*packer.packets), (std::vector<std::string>{"Gold"}));
    record.SetUsername(std::string("Bea"));
    // Gold at 301 is still unconfirmed, so it is packed again beside the new name instead of being
    // replaced by it.
    packer.Pack(Json(), "player-1");
    EXPECT_EQ(FieldsOf(*packer.packets), (std::vector<std::string>{"Gold", "Username"}));
}

TEST_F(Packer, AnotherAccountGetsEveryFieldAndLateConfirmationsOfTheOldOneAreIgnored) {
    PackAndConfirm("player-1");
    packer.Pack(Json(), "player-1");
    EXPECT_TRUE(packer.packets->empty());

    // A new account has confirmed nothing, so all 15 fields are packed although the record itself
    // has not changed.
    packer.Pack(Json(), "player-2");
    EXPECT_EQ(packer.packets->size(), 15u);
    // An answer for the previous account can arrive after the switch. Accepting it would mark Gold
    // as known for player-2, whose server record never received it.
    packer.MarkAsSynced("player-1", {{"Gold", "100"}});
    EXPECT_TRUE(packer.lastSyncedPackets->empty());
    packer.MarkAsSynced("player-2", *packer.packets);
    packer.Pack(Json(), "player-2");
    EXPECT_TRUE(packer.packets->empty());
}

TEST_F(Packer, PackingTheRecordItselfUsesTheSameTexts) {
    // The overload that takes the record does its own JSON writing and needs no account. Index 6
    // is Cars, whose text has to match both serialisers.
    packer.Pack(record);
    ASSERT_EQ(packer.packets->size(), 15u);
    EXPECT_EQ((*packer.packets)[6].value, Extensions::SerializeSaveSystemObject(record.Cars()));
    EXPECT_EQ((*packer.packets)[6].value, packer.SerializeObject(record.Cars()));
}

TEST_F(Packer, ItsTextIsTheIndentedPacketList) {
    // Before the first Pack there is no list at all, which prints as JSON null and not as an empty
    // list.
    EXPECT_EQ(packer.ToString(), "null");
    packer.Pack(Json(), "player-1");
    auto text = packer.ToString();
    EXPECT_NE(text.find('\n'), std::string::npos);
    auto json = engine::Json::parse(text);
    ASSERT_EQ(json.size(), 15u);
    EXPECT_EQ(json[0].dump(), R"({"field":"Username","value":"Ana"})");
}

}  // namespace
