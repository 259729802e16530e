/*
 * Exercises the page that gives out user ids and stores and returns player records, through forms
 * as the game posts them. A sync carries a JSON list of packets, each with a field name and a
 * value as text; GetData returns the stored record, in which number fields have become JSON
 * numbers. The tests pin down three rules: a sync is stored whole or not at all, the later packet
 * of a field wins, and an id without a sync has no record. The last tests run many requests at
 * once against one player.
 */
#include <atomic>
#include <set>
#include <thread>

#include "server/TestServer.h"
#include "web/PacketList.h"
#include "web/PlayerFields.h"

using web::testing::SaveSystemPage;
using web::testing::TestServer;

namespace {

constexpr const char* kSuccessful = "((Successful))";

// Packets for Gold with the values 0, 1, 2, ...
std::string ManyPackets(std::size_t count) {
    nlohmann::json list = nlohmann::json::array();
    // Values are written as texts because a packet with a bare number is refused. nlohmann reads
    // the two inner pairs as an object, so ManyPackets(2) gives
    // [{"field":"Gold","value":"0"},{"field":"Gold","value":"1"}].
    for (std::size_t i = 0; i < count; ++i) list.push_back({{"field", "Gold"}, {"value", std::to_string(i)}});
    return list.dump();
}

// Cuts off the 14 characters of kSuccessful. Any other reply gives an empty text, so an error is
// not mistaken for an id.
std::string UserIdOf(const std::string& reply) {
    return reply.rfind(kSuccessful, 0) == 0 ? reply.substr(14) : std::string();
}

}  // namespace

TEST(SaveSystemPage, GivesEachSignInIdItsOwnUserIdAndTheSameOneEveryTime) {
    TestServer server;
    const std::string first = UserIdOf(server.GetUserId("google-player-0001"));
    const std::string second = UserIdOf(server.GetUserId("google-player-0002"));

    EXPECT_GT(first.size(), 6u) << "the game treats ids of 3 characters or fewer as none";
    EXPECT_NE(first, second);
    EXPECT_EQ(server.GetUserId("google-player-0001"), std::string(kSuccessful) + first);
}

TEST(SaveSystemPage, RefusesASignInIdLongerThanTheServerKeeps) {
    TestServer server;
    const std::string longest(web::Database::MaxIdLength, 'g');
    const std::string tooLong = longest + "g";

    EXPECT_FALSE(UserIdOf(server.GetUserId(longest)).empty()) << "the longest id is a player";
    EXPECT_EQ(server.GetUserId(tooLong), "((WebServerError))Unknown");
    EXPECT_EQ(server.Sync(tooLong, {{"Gold", "5"}}), "((WebServerError))Unknown");
    // The refused sync was not stored under the id cut to length either.
    EXPECT_EQ(server.Record(longest), nullptr);
}

TEST(SaveSystemPage, ReportsPlayerNotFoundUntilSomethingWasUploaded) {
    TestServer server;
    EXPECT_EQ(server.GetData("google-player-0001"), "((WebServerError))PlayerNotFound");

    // Asking for the user id alone makes no record that could replace the game's own.
    server.GetUserId("google-player-0001");
    EXPECT_EQ(server.GetData("google-player-0001"), "((WebServerError))PlayerNotFound");
    EXPECT_EQ(server.GetData(""), "((WebServerError))PlayerNotFound");
}

TEST(SaveSystemPage, ReturnsTheUploadedRecordInTheGamesFieldOrder) {
    TestServer server;
    ASSERT_EQ(server.Sync("google-player-0001", {{"Username", "Ana"},
                                                 {"Gold", "-25"},
                                                 {"Cash", "15000"},
                                                 {"Cars", R"([{"id":"Golf","IsActive":true}])"},
                                                 {"OtherData", R"({"TakenPromos":["SUMMER"]})"}}),
              kSuccessful);

    const auto record = server.Record("google-player-0001");
    ASSERT_TRUE(record.is_object());
    std::vector<std::string> keys;
    // The keys are compared in the order they arrive, so Record has to keep the order of the
    // reply; a plain nlohmann::json object would sort them by name.
    for (const auto& item : record.items()) keys.push_back(item.key());
    std::vector<std::string> expected{"UserID", "AuthID"};
    // Taking the names from PlayerFields means a field added there is expected here without a
    // change to the test.
    for (const auto& name : web::PlayerFields::Names()) expected.push_back(name);
    EXPECT_EQ(keys, expected);

    EXPECT_EQ(record["UserID"], UserIdOf(server.GetUserId("google-player-0001")));
    EXPECT_EQ(record["AuthID"], "google-player-0001");
    EXPECT_EQ(record["Username"], "Ana");
    EXPECT_EQ(record["Gold"], -25);
    EXPECT_EQ(record["Cash"], 15000);
    EXPECT_EQ(record["UserLevel"], 0) << "a number never uploaded reads as 0";
    EXPECT_EQ(record["Cars"], R"([{"id":"Golf","IsActive":true}])")
        << "JSON texts come back as the same text";
    EXPECT_EQ(record["OtherData"], R"({"TakenPromos":["SUMMER"]})");
    EXPECT_EQ(record["ExpData"], "") << "a text never uploaded reads as empty";
}

TEST(SaveSystemPage, ALaterSyncChangesOnlyTheFieldsItCarries) {
    TestServer server;
    server.Sync("google-player-0001", {{"Username", "Ana"}, {"Gold", "10"}, {"UserLevel", "3"}});
    // Gold appears twice in one sync, so this covers both an update of a stored value and the
    // order of packets within a list.
    ASSERT_EQ(server.Sync("google-player-0001", {{"Gold", "99"}, {"Gold", "120"}, {"UserLevel", "4"}}),
              kSuccessful);

    const auto record = server.Record("google-player-0001");
    EXPECT_EQ(record["Username"], "Ana");
    EXPECT_EQ(record["Gold"], 120) << "the later packet of a field wins";
    EXPECT_EQ(record["UserLevel"], 4);
}

TEST(SaveSystemPage, AnEmptyPacketListSucceedsAndStoresNothing) {
    TestServer server;
    EXPECT_EQ(server.Sync("google-player-0001", {}), kSuccessful);
    EXPECT_EQ(server.GetData("google-player-0001"), "((WebServerError))PlayerNotFound");
}

TEST(SaveSystemPage, RefusesAWholeSyncWhenOnePacketIsWrong) {
    TestServer server;
    // Gives the player a known record first: Gold is 10 and Cash was never sent. A refused sync
    // that stored any part of its packets would change one of the two.
    server.Sync("google-player-0001", {{"Gold", "10"}});

    struct Case {
        const char* why;
        std::string packets;
    };
    // Most lists open with a valid Cash packet, so the fault is met only after something that
    // could already have been stored. 2147483648 is one more than the largest signed 32-bit
    // number. The later cases have packets that are fine in themselves, but the text inside the
    // value is not the kind of JSON its field needs.
    const std::vector<Case> cases{
        {"a number field holding a word",
         R"([{"field":"Cash","value":"500"},{"field":"Gold","value":"ten"}])"},
        {"a number beyond 32 bits",
         R"([{"field":"Cash","value":"500"},{"field":"Gold","value":"2147483648"}])"},
        {"a field the game does not have",
         R"([{"field":"Cash","value":"500"},{"field":"Admin","value":"1"}])"},
        {"a value that is not a text", R"([{"field":"Cash","value":"500"},{"field":"Gold","value":5}])"},
        {"a packet without a value", R"([{"field":"Cash","value":"500"},{"field":"Gold"}])"},
        {"packets that are not a list", R"({"field":"Cash","value":"500"})"},
        {"packets that are not JSON", R"([{"field":"Cash","value":"500"})"},
        {"packets nested too deep", R"([{"field":"Cash","value":"500","x":[[[[[]]]]]}])"},
        {"a packet that is a list", R"([{"field":"Cash","value":"500"},["Gold","5"]])"},
        {"a value that is an object",
         R"([{"field":"Cash","value":"500"},{"field":"Gold","value":{"v":"5"}}])"},
        {"more packets than a sync carries", ManyPackets(web::PacketList::MaxPackets + 1)},
        {"a list that is no JSON",
         R"([{"field":"Cash","value":"500"},{"field":"Cars","value":"[{\"Id\": oops"}])"},
        {"a list that is a section", R"([{"field":"Cash","value":"500"},{"field":"Cars","value":"{}"}])"},
        {"a section that is a list",
         R"([{"field":"Cash","value":"500"},{"field":"ExpData","value":"[1,2]"}])"},
        {"a section followed by more",
         R"([{"field":"Cash","value":"500"},{"field":"ExpData","value":"{} {}"}])"},
        {"a section that is a text",
         R"([{"field":"Cash","value":"500"},{"field":"OtherData","value":"\"{}\""}])"},
    };
    for (const auto& c : cases) {
        // Post is used instead of Sync because these packet texts have to reach the page exactly
        // as written.
        EXPECT_EQ(server.Post(SaveSystemPage, {{"Event", "SyncPlayerData"},
                                               {"authID", "google-player-0001"},
                                               {"packets", c.packets}}),
                  "((WebServerError))Unknown")
            << c.why;
    }
    EXPECT_EQ(server.Post(SaveSystemPage, {{"Event", "SyncPlayerData"}, {"authID", "google-player-0001"}}),
              "((WebServerError))Unknown")
        << "no packets field";
    EXPECT_EQ(server.Sync("", {{"Gold", "1"}}), "((WebServerError))Unknown") << "no sign-in id";

    // Read once after the refusals, as they were all aimed at this player or at no id; one partial
    // write among them would still show.
    const auto record = server.Record("google-player-0001");
    EXPECT_EQ(record["Gold"], 10);
    EXPECT_EQ(record["Cash"], 0) << "the good packet of a refused sync is not stored either";
}

TEST(SaveSystemPage, TakesAsManyPacketsAsASyncCarriesWithMembersItSkips) {
    TestServer server;
    ASSERT_EQ(server.Post(SaveSystemPage, {{"Event", "SyncPlayerData"},
                                           {"authID", "google-player-0001"},
                                           {"packets", ManyPackets(web::PacketList::MaxPackets)}}),
              kSuccessful);
    // MaxPackets packets carry the values 0 to MaxPackets - 1, so the last value also shows that
    // the list was read to its end. One packet more is refused.
    EXPECT_EQ(server.Record("google-player-0001")["Gold"], static_cast<int>(web::PacketList::MaxPackets) - 1)
        << "the last packet of a field wins";

    // Members other than field and value are skipped wherever they stand, nested ones included,
    // and value need not follow field directly.
    const std::string extras = R"([{"note":null,"field":"Cash","at":[1,{"x":true}],"value":"9"}])";
    ASSERT_EQ(
        server.Post(SaveSystemPage,
                    {{"Event", "SyncPlayerData"}, {"authID", "google-player-0001"}, {"packets", extras}}),
        kSuccessful);
    EXPECT_EQ(server.Record("google-player-0001")["Cash"], 9);
}

// Reading a packet list costs time in proportion to its size: a sync of hundreds of thousands of
// small values is answered at once, whether it is refused or stored (read in quadratic time, the
// second one would take hours).
TEST(SaveSystemPage, ASyncOfHundredsOfThousandsOfValuesIsAnsweredAtOnce) {
    TestServer server;
    std::string manyPackets = "[";
    // A packet with its comma is 29 bytes, so 7,000,000 bytes hold about 241,000 of them. Each is
    // valid, so only their number can get the sync refused. The size has to stay below the payload
    // limit, or the server would answer 413 before the page reads the list.
    for (int i = 0; manyPackets.size() < 7'000'000; ++i) manyPackets += R"({"field":"Gold","value":"1"},)";
    manyPackets.back() = ']';
    // The opposite shape: a single packet with about 500,000 empty objects in a member that is
    // skipped. It counts as one packet and must be stored.
    std::string oneFullPacket = R"([{"field":"Gold","value":"8","skipped":[)";
    while (oneFullPacket.size() < 1'500'000) oneFullPacket += "{},";
    oneFullPacket.back() = ']';
    oneFullPacket += "}]";

    // The JSON needs no escaping in a form: it goes as it is, so the body is the size of the list.
    auto client = server.Client();
    // The timeout is what makes slowness fail the test: after 20 seconds without an answer the
    // lambda returns "<no reply>", which matches neither expected text.
    client.set_read_timeout(20, 0);
    auto sync = [&](const std::string& packets) {
        const auto reply =
            client.Post(SaveSystemPage, "Event=SyncPlayerData&authID=google-player-0001&packets=" + packets,
                        "application/x-www-form-urlencoded");
        return reply ? reply->body : "<no reply>";
    };
    EXPECT_EQ(sync(manyPackets), "((WebServerError))Unknown");
    EXPECT_EQ(server.GetData("google-player-0001"), "((WebServerError))PlayerNotFound");
    EXPECT_EQ(sync(oneFullPacket), kSuccessful);
    EXPECT_EQ(server.Record("google-player-0001")["Gold"], 8);
}

TEST(SaveSystemPage, AnswersUnknownOperationsWithUnknown) {
    TestServer server;
    EXPECT_EQ(server.Post(SaveSystemPage, {{"Event", "getdata"}, {"authID", "google-player-0001"}}),
              "((WebServerError))Unknown");
    EXPECT_EQ(server.Post(SaveSystemPage, {{"authID", "google-player-0001"}}), "((WebServerError))Unknown");
    // ApplyPromo is an operation of the promo page, and this page must not answer it.
    EXPECT_EQ(server.Post(SaveSystemPage, {{"Event", "ApplyPromo"}, {"promoID", "X"}}),
              "((WebServerError))Unknown");
}

TEST(SaveSystemPage, ConcurrentSyncsOfOnePlayerLoseNothing) {
    TestServer server;
    const std::string authId = "google-player-0001";
    const auto& fields = web::PlayerFields::Names();
    constexpr int kRounds = 12;
    // Gives a value of the kind the field accepts, different for each round. In round 11, Gold
    // gets 11 * 1000 + 4 = "11004", Cars gets ["Cars#11"] and Username gets "Username#11". KindOf
    // is dereferenced unchecked, so the field must be one from Names().
    auto valueFor = [](const std::string& field, int round) {
        const std::string mark = field + "#" + std::to_string(round);
        switch (*web::PlayerFields::KindOf(field)) {
            case web::PlayerFields::Kind::Number:
                return std::to_string(round * 1000 + static_cast<int>(field.size()));
            case web::PlayerFields::Kind::List:
                return nlohmann::json::array({mark}).dump();
            case web::PlayerFields::Kind::Section:
                return nlohmann::json::object({{"mark", mark}}).dump();
            case web::PlayerFields::Kind::Text:
                break;
        }
        return mark;
    };

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // One thread for each field, all writing to the same record. If a sync wrote back the whole
    // record from an older copy, it would undo what another thread had just stored in its own
    // field.
    for (const auto& field : fields) {
        threads.emplace_back([&, field] {
            for (int round = 0; round < kRounds; ++round) {
                // Every sync also carries a packet for a field every thread writes: the record stays whole.
                if (server.Sync(authId, {{field, valueFor(field, round)}, {"NetworkData", "{}"}}) !=
                    kSuccessful)
                    ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(failures, 0);
    const auto record = server.Record(authId);
    ASSERT_TRUE(record.is_object());
    for (const auto& field : fields) {
        // Each sync ends with a packet that sets NetworkData to "{}", and the later packet wins,
        // so the marks of its own thread do not last.
        if (field == "NetworkData") continue;
        // A thread sends its rounds one after another and waits for each reply, so the value of
        // the last round, 11, must be the one that stays.
        const std::string expected = valueFor(field, kRounds - 1);
        if (web::PlayerFields::KindOf(field) == web::PlayerFields::Kind::Number)
            EXPECT_EQ(record[field], std::stoi(expected)) << field;
        else
            EXPECT_EQ(record[field], expected) << field;
    }
}

TEST(SaveSystemPage, ConcurrentFirstRequestsOfANewPlayerMakeOneUserId) {
    TestServer server;
    std::vector<std::string> ids(16);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The index is copied because the loop changes it while threads run. Each thread writes
        // only its own element of a vector that is already full size, so no lock is needed.
        threads.emplace_back([&, i] {
            // Even threads sync before they ask and odd ones only ask, so both ways of creating a
            // player compete for the first user id.
            if (i % 2 == 0) server.Sync("google-player-0001", {{"Gold", std::to_string(i)}});
            ids[i] = server.GetUserId("google-player-0001");
        });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
    // Sixteen equal replies could also be sixteen equal errors; comparing with the id in the
    // stored record rules that out.
    EXPECT_EQ(server.Record("google-player-0001")["UserID"], UserIdOf(ids[0]));
}
