// The room protocol's codec: every message reads back as written, and every packet that is short,
// long, of an unknown type or past a bound reads as no message with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "protocol/rooms/RegionAddress.h"
#include "protocol/rooms/Utf8.h"
#include "rooms/Samples.h"

namespace {
using namespace rooms::testing;

// Comparing re-encoded bytes, not fields, spares the message types an equality operator but
// requires one fixed encoding per message. A sample of n bytes is tried at each length from 0 to n
// - 1 and once at n + 1. Samples must not be empty, since the failure texts read their first byte.
template <typename Decode>
void ExpectEveryPacketReadsBackAndEveryCutOrExtensionFails(const std::vector<pr::Packet>& samples,
                                                           Decode decode) {
    for (const auto& packet : samples) {
        auto decoded = decode(packet);
        // This has to be an ASSERT, because the next line dereferences the message. It leaves this
        // function, so the samples after a failing one go untested.
        ASSERT_TRUE(decoded.message) << "type " << int(packet[0]) << ": " << decoded.error();
        // The visit picks the Encode overload for whichever type was decoded. Its result is
        // dereferenced unchecked, so whatever the reader accepts the writer must accept too.
        const auto again = std::visit([](const auto& m) { return *pr::Encode(m); }, *decoded.message);
        EXPECT_EQ(again, packet) << "type " << int(packet[0]);
        for (std::size_t cut = 0; cut < packet.size(); ++cut) {
            const pr::Packet shorter(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(cut));
            auto result = decode(shorter);
            EXPECT_FALSE(result.message) << "type " << int(packet[0]) << " cut to " << cut;
            EXPECT_FALSE(result.error().empty());
        }
        pr::Packet longer = packet;
        // Even a single zero byte at the end must be refused, so a decoder has to check that it
        // used up the whole packet.
        longer.push_back(0);
        EXPECT_FALSE(decode(longer).message) << "type " << int(packet[0]) << " with a byte more";
    }
}

TEST(RoomMessages, ClientMessagesReadBackAsWrittenAndNeverPastTheirEnd) {
    ExpectEveryPacketReadsBackAndEveryCutOrExtensionFails(
        ClientSamples(), [](const pr::Packet& p) { return pr::DecodeClient(p); });
}

TEST(RoomMessages, ServerMessagesReadBackAsWrittenAndNeverPastTheirEnd) {
    ExpectEveryPacketReadsBackAndEveryCutOrExtensionFails(
        ServerSamples(), [](const pr::Packet& p) { return pr::DecodeServer(p); });
}

// A Stream packet with one value written as raw bytes after the view id.
pr::Packet StreamWith(std::vector<std::uint8_t> valueBytes, std::uint8_t count = 1) {
    // The view id is little-endian: 0xE9, 0x03, 0, 0 is 0x03E9, or 1001. The count is written as
    // given and not derived from valueBytes, so a case can claim more values than it carries.
    pr::Packet p{static_cast<std::uint8_t>(pr::ClientType::Stream), 0xE9, 0x03, 0, 0, count};
    p.insert(p.end(), valueBytes.begin(), valueBytes.end());
    return p;
}
// A Ping packet with a double's bits.
pr::Packet PingWith(double time) {
    // The packet is built with the raw Writer because Encode refuses a time that is not finite,
    // and the reader's own check needs such bytes.
    pr::Writer w;
    w.U8(static_cast<std::uint8_t>(pr::ClientType::Ping));
    w.F64(time);
    return w.bytes();
}

struct BadPacket {
    const char* what;
    pr::Packet packet;
    // A part of the expected error text, not all of it. It shows that the packet was refused for
    // the intended cause and not for some other defect.
    const char* reason;
};
class RoomMessagesRefuse : public ::testing::TestWithParam<BadPacket> {};

TEST_P(RoomMessagesRefuse, WithAReason) {
    auto decoded = pr::DecodeClient(GetParam().packet);
    EXPECT_FALSE(decoded.message);
    EXPECT_NE(decoded.error().find(GetParam().reason), std::string::npos) << decoded.error();
}

// Value bytes start with a type; type 4 is a text with a two-byte little-endian length, so {4, 10,
// 0, 'a'} promises ten bytes and holds one. The cases of 65 values and 33 properties carry almost
// nothing after the count. They pass only if the bound is checked before the entries are read,
// otherwise the reason would be a packet cut short.
INSTANTIATE_TEST_SUITE_P(
    , RoomMessagesRefuse,
    ::testing::Values(BadPacket{"empty", {}, "empty"}, BadPacket{"a server type", {70}, "unknown type 70"},
                      BadPacket{"type 0", {0, 1, 2}, "unknown type 0"},
                      BadPacket{"a value of type 9", StreamWith({9}), "unknown type 9"},
                      BadPacket{"a flag of 2", StreamWith({1, 2}), "flag of value 2"},
                      BadPacket{"a text longer than the packet", StreamWith({4, 10, 0, 'a'}), "cut short"},
                      BadPacket{"an overlong UTF-8 form", StreamWith({4, 2, 0, 0xC0, 0xAF}), "UTF-8"},
                      BadPacket{"a NUL in a text", StreamWith({4, 1, 0, 0}), "UTF-8"},
                      BadPacket{"a surrogate", StreamWith({4, 3, 0, 0xED, 0xA0, 0x80}), "UTF-8"},
                      BadPacket{"too many stream values", StreamWith({0}, 65), "65 values"},
                      BadPacket{"a time that is no number", PingWith(std::nan("")), "finite"},
                      BadPacket{"an endless time", PingWith(INFINITY), "finite"},
                      BadPacket{"a property key twice",
                                {static_cast<std::uint8_t>(pr::ClientType::SetPlayerProperties), 0, 2, 1, 0,
                                 'k', 0, 1, 0, 'k', 0},
                                "key twice"},
                      BadPacket{
                          "an empty property key",
                          {static_cast<std::uint8_t>(pr::ClientType::SetPlayerProperties), 0, 1, 0, 0, 0},
                          "without a key"},
                      BadPacket{"33 properties",
                                {static_cast<std::uint8_t>(pr::ClientType::SetPlayerProperties), 0, 33},
                                "33 properties"},
                      BadPacket{"an optional flag of 3",
                                {static_cast<std::uint8_t>(pr::ClientType::SetRoomProperties), 3, 0, 0},
                                "optional flag"},
                      BadPacket{"a room name past its bound",
                                [] {
                                    // The length 129, 0 is matched by 129 real bytes, so the name
                                    // itself is not cut short. The fields after it are absent, so
                                    // the bound on the name has to be reported before they are
                                    // read. The number must stay above kMaxRoomNameBytes.
                                    pr::Packet p{static_cast<std::uint8_t>(pr::ClientType::JoinRoom), 129, 0};
                                    p.resize(p.size() + 129, 'r');
                                    return p;
                                }(),
                                "129 bytes"}));

std::string Key(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

TEST(RoomMessages, TheWriterRefusesWhatTheReaderWouldDrop) {
    std::string error;
    // One byte over the bound is the smallest name that must fail. The error argument is optional,
    // as the calls without it show.
    EXPECT_FALSE(pr::Encode(pr::JoinRoom{std::string(pr::kMaxRoomNameBytes + 1, 'r'), "", {}}, &error));
    EXPECT_NE(error.find("bytes"), std::string::npos);
    // The byte 0xFF occurs nowhere in valid UTF-8.
    EXPECT_FALSE(pr::Encode(pr::JoinRoom{"\xff", "", {}}));
    EXPECT_FALSE(pr::Encode(pr::Ping{NAN}));
    pr::Properties many;
    // The keys k0 to k32 are distinct, so the map really holds 33 entries, the same count the
    // reader refuses above.
    for (int i = 0; i < 33; ++i) many[Key(i)] = i;
    EXPECT_FALSE(pr::Encode(pr::SetPlayerProperties{false, many}));
    pr::Properties huge;
    // Each text is exactly at its limit and 20 properties are fewer than the 33 refused above.
    // Twelve players with 20 such texts make 240 in one message, so what is refused is the size of
    // the whole packet, as the reason checked below confirms.
    for (int i = 0; i < 20; ++i) huge[Key(i)] = std::string(pr::kMaxTextBytes, 'x');
    EXPECT_FALSE(pr::Encode(pr::JoinedRoom{false,
                                           "R",
                                           12,
                                           true,
                                           true,
                                           false,
                                           {},
                                           {},
                                           1,
                                           1,
                                           std::vector<pr::PlayerEntry>(12, {1, "x", huge})},
                            &error));
    EXPECT_NE(error.find("a packet of"), std::string::npos);
}

TEST(RoomMessages, TheRelayWritesAStreamsValuesUnchangedWithItsStamp) {
    const pr::Packet stream = *pr::Encode(pr::Stream{2001, SampleValues()});
    // CheckStream validates the client's packet and gives back its values in a form that
    // EncodeStreamData can put behind a new header. Decoding the result as a server message shows
    // that view id, sender, time and values all survive the trip.
    auto checked = pr::CheckStream(stream);
    ASSERT_TRUE(checked.message) << checked.error();
    EXPECT_EQ(checked.message->viewId, 2001u);
    auto relayed = pr::DecodeServer(pr::EncodeStreamData(2001, 2, 7.5, checked.message->values));
    ASSERT_TRUE(relayed.message) << relayed.error();
    const auto& data = std::get<pr::StreamData>(*relayed.message);
    EXPECT_EQ(data.sender, 2);
    // 7.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ(data.serverTime, 7.5);
    EXPECT_EQ(data.values, SampleValues());

    // The relay path must be as strict as the full decoder, refusing both an unknown value type
    // and a trailing byte, or one client's malformed stream would be passed on to the others.
    EXPECT_FALSE(pr::CheckStream(StreamWith({9})).message);
    pr::Packet longer = stream;
    longer.push_back(0);
    EXPECT_FALSE(pr::CheckStream(longer).message);
}

TEST(RoomMessages, Utf8LengthCountsCodePointsOfValidTextOnly) {
    EXPECT_EQ(pr::Utf8Length("abc"), 3u);
    // The three characters take 2, 3 and 4 bytes, so nine bytes count as 3.
    EXPECT_EQ(pr::Utf8Length("\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\x97"), 3u);  // é € 🚗
    EXPECT_EQ(pr::Utf8Length(""), 0u);
    // These bytes would encode U+110000, the first value beyond the Unicode range.
    EXPECT_FALSE(pr::Utf8Length("\xf4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(pr::Utf8Length("\xe2\x82"));          // cut
    // A continuation byte with no lead byte before it.
    EXPECT_FALSE(pr::Utf8Length("\x80"));
}

TEST(RoomMessages, RegionAddressesReadFromTheSettingsObject) {
    std::string problems;
    // Two of the six entries are usable, and a bad one does not spoil the rest. The others fail
    // for a missing port, port 0, a number in place of a string, and a port above 65535.
    auto regions = pr::ParseRegionAddresses(
        R"({"eu": "127.0.0.1:5055", "us": "rooms.example:5057", "in": "nowhere", "ru": "host:0", "jp": 7, "asia": "h:70000"})",
        &problems);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].token, "eu");
    EXPECT_EQ(regions[0].host, "127.0.0.1");
    EXPECT_EQ(regions[0].port, 5055);
    EXPECT_EQ(regions[1].host, "rooms.example");
    // The quotes are part of the search, so that a short token such as in is not found inside
    // another word of the message.
    for (const char* bad : {"\"in\"", "\"ru\"", "\"jp\"", "\"asia\""})
        EXPECT_NE(problems.find(bad), std::string::npos) << bad;
    // Valid JSON that is not an object, and text that is not JSON, both give an empty list, here
    // without a place to report problems.
    EXPECT_TRUE(pr::ParseRegionAddresses("[1,2]").empty());
    EXPECT_TRUE(pr::ParseRegionAddresses("not json").empty());
}

}  // namespace
