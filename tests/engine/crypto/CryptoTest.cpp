/*
 * Checks encryption, base64, random bytes and UTF conversion through fixed vectors, round trips
 * and malformed input. The AES tests share one key and IV, so their output is the same on each
 * run. Refused crypto and base64 input must throw CryptoError, while ill-formed UTF is converted
 * with a replacement character instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/crypto/Utf.h"

using namespace engine::crypto;

namespace {
// Reads two digits at a time, so "2b7e" gives 0x2b, 0x7e. Comparing i + 1 with the size leaves out
// an odd last digit and keeps an empty string from underflowing.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}
const Bytes kKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kIv = Hex("000102030405060708090a0b0c0d0e0f");
}  // namespace

TEST(Aes128Cbc, MatchesTheStandardTestVectorAndAddsAFullPaddingBlock) {
    // NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt, first block.
    Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    Bytes enciphered = Aes128Cbc::Encrypt(plain, kKey, kIv);
    ASSERT_EQ(enciphered.size(), 32u);
    // The published vector has no padding, so its 16 bytes match the first block alone.
    EXPECT_EQ(Bytes(enciphered.begin(), enciphered.begin() + 16), Hex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(Aes128Cbc::Decrypt(enciphered, kKey, kIv), plain);
}

TEST(Aes128Cbc, PadsEveryLengthToTheNextWholeBlockAndBack) {
    // The lengths sit on both sides of block borders: 15 gives 16 bytes, 16 gives 32, and 1000
    // gives 1008.
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
        Bytes plain(n, 'x');
        Bytes enciphered = Aes128Cbc::Encrypt(plain, kKey, kIv);
        EXPECT_EQ(enciphered.size(), 16 * (n / 16 + 1)) << n;
        EXPECT_EQ(Aes128Cbc::Decrypt(enciphered, kKey, kIv), plain) << n;
    }
}

TEST(Aes128Cbc, RefusesBadKeysPartialBlocksAndBadPadding) {
    Bytes enciphered = Aes128Cbc::Encrypt(BytesOf("some text"), kKey, kIv);
    EXPECT_THROW(Aes128Cbc::Encrypt(BytesOf("x"), Bytes(15, 1), kIv), CryptoError);
    EXPECT_THROW(Aes128Cbc::Encrypt(BytesOf("x"), kKey, Bytes(17, 1)), CryptoError);
    // Even an empty text enciphers to one block, so zero bytes cannot be a valid message.
    EXPECT_THROW(Aes128Cbc::Decrypt(Bytes{}, kKey, kIv), CryptoError);
    EXPECT_THROW(Aes128Cbc::Decrypt(Bytes(enciphered.begin(), enciphered.end() - 1), kKey, kIv), CryptoError);
    Bytes otherKey = kKey;
    // Garbage can end in valid padding by chance. Key, IV and text are fixed, so this result
    // repeats, but changing one of them may change it.
    otherKey[0] ^= 1;
    // The last block deciphers to garbage whose padding does not check out.
    EXPECT_THROW(Aes128Cbc::Decrypt(enciphered, otherKey, kIv), CryptoError);
}

struct Base64Case {
    std::string plain, encoded;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Base64Case.
void PrintTo(const Base64Case& c, std::ostream* os) {
    *os << '"' << c.encoded << '"';
}
class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodeAndDecodeTheRfcVectors) {
    EXPECT_EQ(Base64::Encode(ViewOf(GetParam().plain)), GetParam().encoded);
    EXPECT_EQ(StringOf(Base64::Decode(GetParam().encoded)), GetParam().plain);
}
// The last case reaches the end of the alphabet: ff fe fd splits into 63, 63, 59, 61, which is
// "//79". Tests are named by index because "=" and "/" are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                           Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{"\xff\xfe\xfd", "//79"}),
                         [](const auto& info) { return "Vector" + std::to_string(info.index); });

TEST(Base64, WritesLongInputOnOneLine) {
    std::string encoded = Base64::Encode(Bytes(3000, 0xAB));
    EXPECT_EQ(encoded.size(), 4000u);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64, DecodeRefusesWhatIsNotStrictBase64) {
    // "Z===", "====" and "Zm9v-===" have a length divisible by four, so a length check alone would
    // let them through.
    for (const char* bad :
         {"Zg=", "Zg", "Zg=a", "Z===", "====", "Zm9v\n", " Zm9v", "Zm-v", "Zm9v-===", "Zm9*"})
        EXPECT_THROW(Base64::Decode(bad), CryptoError) << bad;
}

TEST(SecureRandom, GivesTheAskedNumberOfUnpredictableBytes) {
    EXPECT_TRUE(SecureRandom::Generate(0).empty());
    Bytes a = SecureRandom::Generate(32), b = SecureRandom::Generate(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to make this fail by chance.
    EXPECT_NE(a, b);
}

TEST(Utf, ConvertsBetweenUtf8AndUtf16IncludingSurrogatePairs) {
    std::string utf8 = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // a, e acute, a CJK ideograph, an emoji
    std::u16string utf16 = u"a\u00E9\u65E5\U0001F600";
    EXPECT_EQ(Utf::ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf::ToUtf8(utf16), utf8);
    // Counts UTF-16 units, not characters: 1 + 1 + 1 and 2 for the emoji.
    EXPECT_EQ(Utf::Utf16Length(utf8), 5u);
    EXPECT_EQ(Utf::ToUtf16(""), u"");
    EXPECT_EQ(Utf::ToUtf8(u""), "");
}

TEST(Utf, ReplacesIllFormedInputAndSaysItIsNotValid) {
    EXPECT_TRUE(Utf::IsValidUtf8("plain \xC3\xA9"));
    EXPECT_TRUE(Utf::IsValidUtf8(""));
    // In turn: a byte UTF-8 never uses, a sequence cut short, an encoded surrogate, and an
    // overlong "/".
    for (std::string bad : {"\xFF", "a\xC3", "\xED\xA0\x80", "\xC0\xAF"}) {
        EXPECT_FALSE(Utf::IsValidUtf8(bad)) << bad;
        EXPECT_NE(Utf::ToUtf16(bad).find(u'\uFFFD'), std::u16string::npos) << bad;
    }
    EXPECT_EQ(Utf::ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}
