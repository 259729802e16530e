/*
 * Takes data through three conversions and back: gzip compression of raw bytes, objects to bytes
 * by way of JSON, and lists to JSON text under the key "i". Round trips are checked by comparing
 * with the original value, and damaged or mismatched input has to throw instead of giving a
 * partial result. Row is the sample type that the object and list tests share.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Utilities/ByteSerializer.h"
#include "Utilities/BytesCompressor.h"
#include "Utilities/JsonArrayHelper.h"

using Bytes = std::vector<std::uint8_t>;

namespace {
// Gives the same bytes on every run. The product alone would repeat its low byte every 256
// positions; the shifted index mixed in makes the pattern longer, so misplaced blocks are easier
// to notice.
Bytes Counting(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((i * 7919) ^ (i >> 5));
    return out;
}

struct Row {
    std::string name;
    int price = 0;
    bool operator==(const Row&) const = default;
};
// The JSON library finds this function and from_json by argument-dependent lookup, so both must
// stay in the namespace of Row.
void to_json(engine::Json& j, const Row& r) {
    j = engine::Json{{"name", r.name}, {"price", r.price}};
}
void from_json(const engine::Json& j, Row& r) {
    // at() throws when the key is missing, so an incomplete object fails instead of keeping
    // default values.
    j.at("name").get_to(r.name);
    j.at("price").get_to(r.price);
}
}  // namespace

TEST(BytesCompressor, ExpandsWhatItCompressedForAnySize) {
    // The sizes cover no data, a single byte, both sides of 4096 and an input many times larger.
    for (size_t n : {0u, 1u, 4095u, 4096u, 4097u, 200000u}) {
        Bytes original = Counting(n);
        Bytes compressed = BytesCompressor::CompressBuffer(original);
        // A gzip member has at least a 10-byte header and an 8-byte trailer, so even empty data
        // gives 18 bytes or more.
        ASSERT_GE(compressed.size(), 18u);
        EXPECT_EQ(compressed[0], 0x1f) << "gzip magic";
        EXPECT_EQ(compressed[1], 0x8b) << "gzip magic";
        EXPECT_EQ(BytesCompressor::DeCompressBuffer(compressed), original) << n;
    }
    Bytes repetitive(100000, 'a');
    EXPECT_LT(BytesCompressor::CompressBuffer(repetitive).size(), 1000u);
}

TEST(BytesCompressor, ReadsStreamsOfTheGzipTool) {
    // printf 'hello gzip' | gzip -9n, written twice one after the other: a file of two members.
    const Bytes member = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03,
                          0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x57, 0x48, 0xaf, 0xca, 0x2c,
                          0x00, 0x00, 0x19, 0x6a, 0xd2, 0xdf, 0x0a, 0x00, 0x00, 0x00};
    Bytes twice = member;
    // A gzip file may hold several members in a row. A reader that stops at the first trailer
    // would return "hello gzip" once and lose the rest.
    twice.insert(twice.end(), member.begin(), member.end());
    auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    EXPECT_EQ(text(BytesCompressor::DeCompressBuffer(member)), "hello gzip");
    EXPECT_EQ(text(BytesCompressor::DeCompressBuffer(twice)), "hello gziphello gzip");
}

TEST(BytesCompressor, ADamagedStreamFailsAndReleasesTheLock) {
    Bytes good = BytesCompressor::CompressBuffer(Counting(10000));
    Bytes corrupt = good;
    // The trailer is four CRC bytes followed by four length bytes, so the sixth byte from the end
    // belongs to the CRC. The data still expands, but its checksum no longer matches.
    corrupt.at(corrupt.size() - 6) ^= 0xff;  // inside the CRC-32 of the trailer
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    for (const Bytes& bad : {corrupt, truncated, Bytes{}, Bytes{'n', 'o', 't', ' ', 'g', 'z'}}) {
        EXPECT_THROW(BytesCompressor::DeCompressBuffer(bad), std::runtime_error);
        // try_lock succeeds only if the failed call has let go of the lock. The assertion ends the
        // test otherwise, because unlock() may be called only by the holder.
        ASSERT_TRUE(BytesCompressor::lockObject.try_lock());
        BytesCompressor::lockObject.unlock();
    }
}

TEST(BytesCompressor, CopyToCopiesEverythingAcrossItsBuffer) {
    std::string data(10000, '\0');
    // The pattern repeats every 251 bytes, which fits into no power of two, so a block lost or
    // written twice would shift what follows and show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
    std::istringstream src(data);
    std::ostringstream dest;
    BytesCompressor::CopyTo(src, dest);
    EXPECT_EQ(dest.str(), data);
}

// Both a bare nullptr and a typed null pointer give no value, which differs from an empty list of
// bytes.
TEST(ByteSerializer, NoObjectGivesNoBytes) {
    EXPECT_EQ(ByteSerializer::ObjectToByteArray(nullptr), std::nullopt);
    const Row* none = nullptr;
    EXPECT_EQ(ByteSerializer::ObjectToByteArray(none), std::nullopt);
}

TEST(ByteSerializer, AnObjectComesBackAsTheSameObject) {
    std::map<std::string, std::vector<Row>> catalogue = {{"wheels", {{"Rally", 500}, {"Street", 0}}},
                                                         {"spoilers", {}}};
    auto bytes = ByteSerializer::ObjectToByteArray(&catalogue);
    ASSERT_TRUE(bytes);
    // The extra parentheses keep the comma in the map's template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((ByteSerializer::ByteArrayToObject<std::map<std::string, std::vector<Row>>>(*bytes)),
              catalogue);
}

// Three ways to fail: a Row read as a list of numbers, bytes that are no serialized object, and a
// Row whose last three bytes are cut off.
TEST(ByteSerializer, BytesThatAreNotAnObjectOfTheTypeFail) {
    Row row{"Rally", 500};
    auto bytes = *ByteSerializer::ObjectToByteArray(&row);
    EXPECT_THROW(ByteSerializer::ByteArrayToObject<std::vector<int>>(bytes), std::exception);
    EXPECT_THROW(ByteSerializer::ByteArrayToObject<Row>(Bytes{0xff, 0x00, 0x13}), std::exception);
    EXPECT_THROW(ByteSerializer::ByteArrayToObject<Row>(Bytes(bytes.begin(), bytes.end() - 3)),
                 std::exception);
}

TEST(JsonArrayHelper, ABareArrayAndTheWrappedObjectGiveTheSameList) {
    std::vector<Row> expected = {{"Rally", 500}, {"Street", 0}};
    const std::string items = R"([{"name":"Rally","price":500},{"name":"Street","price":0}])";
    EXPECT_EQ(JsonArrayHelper::FromJson<Row>(items), expected);
    EXPECT_EQ(JsonArrayHelper::FromJson<Row>("{\"i\":" + items + "}"), expected);
    EXPECT_EQ(JsonArrayHelper::FromJson<Row>(JsonArrayHelper::ToJson(expected)), expected);
}

TEST(JsonArrayHelper, WritesTheWrappedObject) {
    EXPECT_EQ(JsonArrayHelper::ToJson(std::vector<int>{}), R"({"i":[]})");
    EXPECT_EQ(JsonArrayHelper::ToJson(std::vector<std::string>{"a", "b"}), R"({"i":["a","b"]})");
}

TEST(JsonArrayHelper, AnEmptyOrUnreadableTextFails) {
    // Besides text that does not parse, this covers a list whose element has the wrong type and a
    // lone number that is neither an array nor a wrapper.
    for (const char* bad : {"", "[1,2", "{\"i\":[\"text\"]}", "42"})
        EXPECT_THROW(JsonArrayHelper::FromJson<int>(bad), std::exception) << bad;
}
