/*
 * Tests a text cipher that applies AES-128-CBC and then Base64, with key and vector taken from the
 * settings at the time of the call. Encrypt and Decrypt return no value on a cryptographic failure
 * and "-" for text outside ASCII, while TryDecrypt turns both into false and an empty text. The
 * fixture captures the log, because the messages are part of what is expected. The openssl command
 * line serves as an independent second implementation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Utilities/EncryptionAndDecryption.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TaskPool.h"
#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/testing/TestWorld.h"

namespace {
const char* kDecryptException = "[EncryptionAndDecryption] [Decrypt] [Exception] ";

struct Cipher : ::testing::Test {
    engine::testing::TestWorld world;
    engine::LogCapture log;

    // The openssl command takes its key and vector as hex digits, so "A" becomes "41". Reading
    // each character as unsigned matters: a negative char would be widened and print as ffffffc3
    // instead of c3.
    static std::string Hex(const std::string& text) {
        std::string out;
        // Two digits and the terminating zero.
        char buffer[3];
        for (unsigned char c : text) {
            std::snprintf(buffer, sizeof buffer, "%02x", c);
            out += buffer;
        }
        return out;
    }
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty text,
    // so a failed command shows up as a mismatch in the caller.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before another program opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Runs openssl with "-e" or "-d" and returns the content of the output file. The -A option
    // keeps the Base64 on one line, and the shell must be able to find openssl.
    std::string OpenSsl(const std::string& direction, const std::filesystem::path& in,
                        const std::filesystem::path& out) {
        std::string command = "openssl enc " + direction + " -aes-128-cbc -base64 -A -K " +
                              Hex(EncryptionAndDecryption::SecurityKey()) + " -iv " +
                              Hex(EncryptionAndDecryption::SecurityIV()) + " -in '" + in.string() +
                              "' -out '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Read(out);
    }
    // What the cipher makes of non-ASCII bytes, enciphered the same way.
    static std::string EncipheredWithoutCheck(const std::string& text) {
        auto key = EncryptionAndDecryption::SecurityKey(), iv = EncryptionAndDecryption::SecurityIV();
        return engine::crypto::Base64::Encode(engine::crypto::Aes128Cbc::Encrypt(
            engine::crypto::ViewOf(text), engine::crypto::ViewOf(key), engine::crypto::ViewOf(iv)));
    }
    // Checks everything a failed deciphering has to do: no value, an error with the exception
    // prefix, the input logged as information, and false from TryDecrypt. The log is cleared first
    // so that lines from an earlier input cannot satisfy the checks.
    void ExpectDecipherFailure(const std::string& input) {
        log.Clear();
        EXPECT_EQ(EncryptionAndDecryption::Decrypt(input), std::nullopt) << input;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kDecryptException)) << input;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, input)) << input;
        // Starts with content, to prove that a failure empties the text and does not leave the old
        // one standing.
        std::string plain = "stale";
        EXPECT_FALSE(EncryptionAndDecryption::TryDecrypt(input, plain)) << input;
        EXPECT_EQ(plain, "");
    }
};
}  // namespace

TEST_F(Cipher, TheBuildShipsA16CharacterAsciiKeyAndVector) {
    for (const std::string& value :
         {EncryptionAndDecryption::SecurityKey(), EncryptionAndDecryption::SecurityIV()}) {
        // AES-128 needs a key of 16 bytes, and CBC a vector as long as one 16-byte block.
        EXPECT_EQ(value.size(), 16u);
        EXPECT_FALSE(EncryptionAndDecryption::IsIncludingNonASCIICharacter(value));
    }
    EXPECT_NE(EncryptionAndDecryption::SecurityKey(), EncryptionAndDecryption::SecurityIV());
}

// Padding adds 1 to 16 bytes, and Base64 makes 4 characters of every 3 bytes, rounded up. So 15
// characters fill one block and give 24, while 16 characters need a second block for the padding
// and give 44. The 59 characters of the last case fill 64 bytes and give 88.
TEST_F(Cipher, AsciiTextsComeBackAndTheLengthGrowsByWholeBlocks) {
    struct Case {
        std::string plain;
        size_t base64Length;
    };
    for (const Case& c :
         {Case{"", 24}, Case{"fifteen chars..", 24}, Case{"sixteen chars...", 44},
          Case{"{\"UserID\":\"42\",\"Cash\":1500,\"Username\":\"Player ~!@#$%^&*()\"}", 88}}) {
        auto enciphered = EncryptionAndDecryption::Encrypt(c.plain);
        ASSERT_TRUE(enciphered) << c.plain;
        EXPECT_EQ(enciphered->size(), c.base64Length) << c.plain;
        EXPECT_EQ(EncryptionAndDecryption::Encrypt(c.plain), enciphered) << "the same text, the same result";
        EXPECT_EQ(EncryptionAndDecryption::Decrypt(*enciphered), c.plain);
        std::string plain = "stale";
        EXPECT_TRUE(EncryptionAndDecryption::TryDecrypt(*enciphered, plain));
        EXPECT_EQ(plain, c.plain);
    }
    // Successful calls must write nothing to the log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Cipher, TheOpensslCommandLineReadsWhatTheCipherWritesAndTheOtherWayRound) {
    // 153 characters are padded to 160 bytes, or 216 characters of Base64. That is longer than one
    // line of usual openssl output, so the exchange also depends on the -A option.
    const std::string json =
        "{\"loginMethod\":1,\"authID\":\"g1234567890\",\"padding\":\"" + std::string(100, 'x') + "\"}";
    auto written = world.DataPath() / "Data.json";
    Write(written, *EncryptionAndDecryption::Encrypt(json));
    EXPECT_EQ(OpenSsl("-d", written, world.DataPath() / "plain.txt"), json);

    Write(world.DataPath() / "plain.json", json);
    std::string fromOpenSsl =
        OpenSsl("-e", world.DataPath() / "plain.json", world.DataPath() / "openssl.b64");
    EXPECT_EQ(EncryptionAndDecryption::Decrypt(fromOpenSsl), json);
}

TEST_F(Cipher, ANonAsciiTextIsRefusedWithDashBothWays) {
    // The accented letter is two bytes in UTF-8, both above 0x7f. The refusal is the text "-" and
    // not a missing value, so a caller has to tell the two apart.
    EXPECT_EQ(EncryptionAndDecryption::Encrypt("Caf\xC3\xA9"), "-");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[EncryptionAndDecryption] [Encrypt] Contains non ascii character"));

    // Encrypt would refuse this text, so the helper goes around it to reach the check that Decrypt
    // makes on its result.
    std::string enciphered = EncipheredWithoutCheck("Caf\xC3\xA9");
    EXPECT_EQ(EncryptionAndDecryption::Decrypt(enciphered), "-");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[EncryptionAndDecryption] [Decrypt] Contains non ascii character"));
    std::string plain = "stale";
    EXPECT_FALSE(EncryptionAndDecryption::TryDecrypt(enciphered, plain)) << "a refusal is not the text \"-\"";
    EXPECT_EQ(plain, "");

    // The text "-" itself is a text like any other.
    EXPECT_TRUE(EncryptionAndDecryption::TryDecrypt(*EncryptionAndDecryption::Encrypt("-"), plain));
    EXPECT_EQ(plain, "-");
}

TEST_F(Cipher, WhatCannotBeDecipheredGivesNoTextAndLogsTheInput) {
    std::string valid = *EncryptionAndDecryption::Encrypt("{\"loginMethod\":3,\"authID\":\"guest\"}");
    // The 34 characters fill three blocks, 48 bytes, which is 64 characters without any "=". The
    // first 60 of them decode to 45 bytes, which is no whole number of blocks.
    ASSERT_EQ(valid.size(), 64u);
    auto bytes = engine::crypto::Base64::Decode(valid);
    // Keeps two of the three blocks. The deciphered text then ends in the "t" of "guest", whose
    // value 116 cannot be a padding length, as that lies between 1 and 16.
    std::string lastBlockCut = engine::crypto::Base64::Encode(engine::crypto::ByteView(bytes).first(32));
    for (const std::string& input : {
             std::string("-"),                      // three "=" appended, still not Base64
             std::string(""),                       // no enciphered bytes at all
             std::string("this is *not* base64!"),  // out of the alphabet
             valid.substr(0, 60),                   // cut inside the last block
             lastBlockCut,                          // whole blocks, but the padding does not check out
             valid.substr(0, 20) + "!" + valid.substr(21),  // one character damaged
         })
        ExpectDecipherFailure(input);
}

TEST_F(Cipher, TheWrongKeyGivesNoText) {
    std::string enciphered = *EncryptionAndDecryption::Encrypt("{\"Cash\":1500,\"Gold\":20}");
    // The key changes between the two calls, so the test also shows that Decrypt reads the setting
    // afresh.
    engine::Settings::Set("saveCipherKey", "0123456789abcdef");
    ExpectDecipherFailure(enciphered);
}

TEST_F(Cipher, CutOffPaddingAndBlanksAreAccepted) {
    std::string plain = "a text of some length, it takes four blocks here";  // 64 enciphered bytes
    std::string enciphered = *EncryptionAndDecryption::Encrypt(plain);
    ASSERT_EQ(enciphered.size(), 88u);
    // The 48 characters get a whole block of padding. Of the resulting 64 bytes one is left over
    // after the groups of three, so the Base64 ends in two "=".
    ASSERT_EQ(enciphered.substr(86), "==");
    EXPECT_EQ(EncryptionAndDecryption::Decrypt(enciphered.substr(0, 86)), plain);
    // One of the two "=" is still there, so the missing padding has to be worked out from the
    // length and not added as a fixed amount.
    EXPECT_EQ(EncryptionAndDecryption::Decrypt(enciphered.substr(0, 87)), plain);
    std::string blanks = " ";
    blanks +=
        enciphered.substr(0, 10) + " \r\n" + enciphered.substr(10, 20) + "\t" + enciphered.substr(30) + "\n";
    // Blanks, tabs and line ends at the edges and in the middle must be dropped before the length
    // is judged.
    EXPECT_EQ(EncryptionAndDecryption::Decrypt(blanks), plain);
}

// A key of the wrong length, such as 5 or 17 characters, must be caught and logged as a
// cryptographic error, with no value returned.
TEST_F(Cipher, AMissingOrMisshapenKeyIsACryptographicFailureNotACrash) {
    for (const char* key : {"", "short", "seventeen chars.."}) {
        log.Clear();
        engine::Settings::Set("saveCipherKey", key);
        EXPECT_EQ(EncryptionAndDecryption::Encrypt("text"), std::nullopt) << key;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "[EncryptionAndDecryption] [Encrypt] A Cryptographic error occurred: "))
            << key;
    }
    // Brings back the usable key, so that Encrypt gives a value to work with and the failure below
    // comes from the vector alone.
    engine::Settings::Unset("saveCipherKey");
    std::string enciphered = *EncryptionAndDecryption::Encrypt("text");
    engine::Settings::Set("saveCipherIv", "");
    ExpectDecipherFailure(enciphered);
}

TEST_F(Cipher, RunsOnManyThreadsAtOnce) {
    std::vector<engine::TaskPtr> tasks;
    // Counted atomically in the tasks and checked once at the end, so the tasks themselves make no
    // assertions.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t)
        tasks.push_back(engine::TaskPool::Run([t, &wrong] {
            for (int i = 0; i < 100; ++i) {
                // Every text names its task and round, so a result mixed up between threads cannot
                // pass as the right one.
                std::string plain =
                    "{\"task\":" + std::to_string(t) + ",\"round\":" + std::to_string(i) + "}";
                auto enciphered = EncryptionAndDecryption::Encrypt(plain);
                if (!enciphered || EncryptionAndDecryption::Decrypt(*enciphered) != plain) ++wrong;
            }
        }));
    // All tasks must finish before the count is read and before it goes out of scope, as they hold
    // a reference to it.
    for (auto& task : tasks) task->Wait();
    EXPECT_EQ(wrong, 0);
}

// 0x7f is the last ASCII value and still counts as plain. Whole UTF-8 sequences of two, three and
// four bytes are found, and so are a stray byte and a sequence cut short, so the check must not
// depend on valid UTF-8.
TEST(EncryptionAndDecryptionAscii, CountsAnythingOutsideAsciiAsNonAscii) {
    struct Case {
        std::string text;
        bool nonAscii;
    };
    for (const Case& c : {Case{"", false}, Case{"plain ASCII ~\x7f\t", false}, Case{"\xC3\xA9", true},
                          Case{"\xE6\x97\xA5", true}, Case{"\xF0\x9F\x98\x80", true},
                          Case{"bad \xFF byte", true}, Case{"cut \xC3", true}})
        EXPECT_EQ(EncryptionAndDecryption::IsIncludingNonASCIICharacter(c.text), c.nonAscii) << c.text;
}
