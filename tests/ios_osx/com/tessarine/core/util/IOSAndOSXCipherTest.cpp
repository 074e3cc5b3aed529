/*
 * Checks the password cipher on byte strings, on files made by the openssl tool, and on a file
 * enciphered by the build. Most tests go through a cipher object created by its class name and
 * turn text into Data and back, so that contents can be compared directly. Together they pin the
 * format: the padding, how a password becomes a key, and what is refused. Files enciphered earlier
 * stay readable only while these results hold.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "com/tessarine/core/util/Cipher.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "support/BuildPaths.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;
using com::tessarine::core::framework::PListUtils;
using com::tessarine::core::util::Cipher;
using com::tessarine::core::util::SPCipher;
using namespace std::string_literals;

namespace {

// The tests expect these exact texts inside the exceptions, together with the name of the method
// that threw.
const char CIPHER_FAILURE[] = "Could not cipher the given data using the given password.";
const char DECIPHER_FAILURE[] = "Could not decipher the given data using the given password.";

// Plain bytes of every value, zero bytes included.
std::string plainText(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        // As 37 and 256 have no common factor, the bytes pass through all 256 values before
        // repeating: 0, 37, 74, 111, 148, 185, 222, then 259 % 256 = 3. Texts shorter than 256
        // bytes hold just the first part of that sequence.
        text += static_cast<char>(i * 37 % 256);
    }
    return text;
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, which is why callers check the contents or their size.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a command started next reads the file.
    std::ofstream(path, std::ios::binary) << contents;
}

class IOSAndOSXCipherTest : public ::testing::Test {
protected:
    // The strings carry raw bytes, zero bytes included, so sizes and contents survive the way
    // through Data.
    std::string cipher(const std::string& plain, const std::string& password) {
        return cipherObject->cipherWithPassword(Data::New(plain), password)->toString();
    }
    std::string decipher(const std::string& enciphered, const std::string& password) {
        return cipherObject->decipherWithPassword(Data::New(enciphered), password)->toString();
    }

    // The application creates its cipher by class name; so do the tests.
    SPCipher cipherObject = Class::newTypedInstance<Cipher>("ios_osx::com::tessarine::core::util::IOSAndOSXCipher");
};

TEST_F(IOSAndOSXCipherTest, IsCreatedByItsRegisteredName) {
    ASSERT_TRUE(cipherObject);
    EXPECT_EQ("ios_osx::com::tessarine::core::util::IOSAndOSXCipher", cipherObject->getClass()->getName());
}

TEST_F(IOSAndOSXCipherTest, PaddingAddsOneToSixteenBytesAndEveryLengthRoundTrips) {
    // Padding fills up to the next multiple of 16 and adds a whole block when the length already
    // is one: 15 bytes become 16, 16 become 32, and 1000 become 63 blocks, or 1008 bytes.
    const struct {
        std::size_t plain;
        std::size_t enciphered;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}, {1000, 1008}};
    for (const auto& c : cases) {
        const std::string plain = plainText(c.plain);
        const std::string enciphered = cipher(plain, "password");
        EXPECT_EQ(c.enciphered, enciphered.size()) << c.plain;
        EXPECT_EQ(plain, decipher(enciphered, "password")) << c.plain;
    }
}

TEST_F(IOSAndOSXCipherTest, ResultsAreNewOwnedBuffersAndTheInputIsUntouched) {
    const SPData input = Data::New("some plain text");
    const SPData enciphered = cipherObject->cipherWithPassword(input, "");
    const SPData deciphered = cipherObject->decipherWithPassword(enciphered, "");
    EXPECT_EQ("some plain text", input->toString());
    // The deciphered bytes must lie in a buffer of their own, even though the contents equal the
    // input.
    EXPECT_NE(input->getBytes(), deciphered->getBytes());
    EXPECT_EQ("some plain text", deciphered->toString());
    // Owned copies outlive whatever they were made from.
    const std::string expected = deciphered->toString();
    // Both sources are released while the result is still in use. The expected text was copied
    // beforehand, so the comparison does not rest on a buffer that may have gone.
    input->release();
    enciphered->release();
    EXPECT_EQ(expected, deciphered->toString());
}

TEST_F(IOSAndOSXCipherTest, OnlyThePasswordsFirstSixteenBytesFormTheKey) {
    const std::string plain = plainText(40);
    // Twenty bytes, of which "qrst" lie beyond the sixteenth and must make no difference.
    const std::string long20 = "abcdefghijklmnopqrst";
    EXPECT_EQ(cipher(plain, "abcdefghijklmnop"), cipher(plain, long20));
    EXPECT_EQ(plain, decipher(cipher(plain, long20), "abcdefghijklmnopXYZ"));
    // A short password is filled up with zero bytes to sixteen. The s suffix makes the literal a
    // std::string that keeps those zeros, where a C string would end after "abc".
    EXPECT_EQ(cipher(plain, "abc"), cipher(plain, "abc\0\0\0\0\0\0\0\0\0\0\0\0\0"s));
    EXPECT_NE(cipher(plain, "abc"), cipher(plain, "abd"));
    // The sixteenth byte still counts, which catches a key cut one byte short.
    EXPECT_NE(cipher(plain, "abcdefghijklmnoX"), cipher(plain, "abcdefghijklmnop"));
}

TEST_F(IOSAndOSXCipherTest, AnEmptyPasswordIsTheDefaultPassword) {
    ASSERT_FALSE(Cipher::DEFAULT_PASSWORD.empty());
    const std::string plain = plainText(20);
    EXPECT_EQ(cipher(plain, Cipher::DEFAULT_PASSWORD), cipher(plain, ""));
    EXPECT_EQ(plain, decipher(cipher(plain, Cipher::DEFAULT_PASSWORD), ""));
    // The plain implementation takes the empty password as it stands: the all-zero key.
    EXPECT_EQ(
        cipher(plain, std::string(16, '\0')),
        ios_osx::com::tessarine::core::util::IOSAndOSXCipher::cipherWithPasswordImpl(Data::New(plain), "")->toString());
}

TEST_F(IOSAndOSXCipherTest, EqualBlocksEncipherEquallyAtEveryPosition) {
    const std::string block = "0123456789abcdef";
    // Three full blocks give 48 bytes and the padding adds a fourth, hence 64. The first and third
    // blocks are equal and must encipher equally, so no block may depend on its position or on the
    // one before.
    const std::string enciphered = cipher(block + "xxxxxxxxxxxxxxxx" + block, "key");
    ASSERT_EQ(64u, enciphered.size());
    EXPECT_EQ(enciphered.substr(0, 16), enciphered.substr(32, 16));
    EXPECT_NE(enciphered.substr(0, 16), enciphered.substr(16, 16));
}

TEST_F(IOSAndOSXCipherTest, RefusesWhatCannotBeDeciphered) {
    const std::string enciphered = cipher("the configuration", "right password");
    // The 17-byte text enciphers to 32 bytes. The cases are the right length under the wrong
    // password, 15 and 33 bytes, which are not whole blocks, and no bytes at all, where even the
    // padding block is absent.
    const struct {
        std::string data;
        std::string password;
    } cases[] = {
        {enciphered, "wrong password"},
        {enciphered.substr(0, 15), "right password"},
        {enciphered + "x", "right password"},
        {"", "right password"},
    };
    for (const auto& c : cases) {
        try {
            decipher(c.data, c.password);
            // Reached when nothing was thrown. FAIL also leaves the test, so the remaining cases
            // are not run after it.
            FAIL() << "deciphered " << c.data.size() << " bytes with '" << c.password << "'";
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException", DECIPHER_FAILURE,
                                                 "IOSAndOSXCipher::decipherWithPasswordImpl"));
        }
    }
}

TEST_F(IOSAndOSXCipherTest, NoDataIsRefusedWithTheFailureTexts) {
    try {
        // Null data gives the same IllegalArgumentException and text as data that fails to
        // encipher, so callers have one kind of failure to handle.
        cipherObject->cipherWithPassword(SPData(), "p");
        FAIL() << "enciphered no data";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException", CIPHER_FAILURE,
                                             "IOSAndOSXCipher::cipherWithPasswordImpl"));
    }
    try {
        cipherObject->decipherWithPassword(SPData(), "p");
        FAIL() << "deciphered no data";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException", DECIPHER_FAILURE,
                                             "IOSAndOSXCipher::decipherWithPasswordImpl"));
    }
}

// Every enciphered file depends on the scheme being plain AES-128-ECB with
// PKCS#7 padding, so the output must be what the openssl tool makes and reads.
TEST_F(IOSAndOSXCipherTest, AgreesWithTheOpensslTool) {
    // The shell's exit status tells whether the tool exists. Without it the test is skipped, not
    // failed.
    if (std::system("command -v openssl > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "openssl is not on PATH";
    }
    // The random number in the folder's name keeps test runs on the same machine from overwriting
    // each other's files.
    std::random_device random;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pevrixjs-cipher-test-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const std::string plain = plainText(37);
    writeFile(folder / "plain", plain);

    // One password is shorter than the key, one longer, and the last is empty and selects the
    // default password.
    for (const std::string& password : {"short"s, "a password longer than 16 bytes"s, ""s}) {
        // The sixteen zeros appended here make the first sixteen bytes readable whatever the
        // length: "short" gives its 5 bytes and 11 zeros, while a longer password is simply cut
        // off by the loop below.
        const std::string keyBytes = (password.empty() ? Cipher::DEFAULT_PASSWORD : password) + std::string(16, '\0');
        std::string hexKey;
        for (std::size_t i = 0; i < 16; ++i) {
            static const char digits[] = "0123456789abcdef";
            // The byte must be unsigned: a negative char shifted right would stay negative and
            // index before the digits. The byte 0xE9, for example, gives 'e' and then '9'.
            const unsigned char byte = static_cast<unsigned char>(keyBytes[i]);
            hexKey += digits[byte >> 4];
            hexKey += digits[byte & 15];
        }
        // With -K the tool takes the key itself in hexadecimal and derives nothing from a
        // password, so both sides use the same sixteen bytes.
        const std::string openssl = "openssl enc -aes-128-ecb -nosalt -K " + hexKey;
        ASSERT_EQ(0, std::system((openssl + " -in '" + (folder / "plain").string() + "' -out '" +
                                  (folder / "enciphered").string() + "'")
                                     .c_str()));
        EXPECT_EQ(readFile(folder / "enciphered"), cipher(plain, password)) << password;

        // Now the other direction: the tool has to read what the cipher wrote. The two checks
        // together show that neither side adds a header or pads differently.
        writeFile(folder / "ours", cipher(plain, password));
        ASSERT_EQ(0, std::system((openssl + " -d -in '" + (folder / "ours").string() + "' -out '" +
                                  (folder / "deciphered").string() + "'")
                                     .c_str()));
        EXPECT_EQ(plain, readFile(folder / "deciphered")) << password;
    }
    std::filesystem::remove_all(folder);
}

// The build enciphers the package's plain-text files with pevrixjs-cipher, as
// it will the application configuration; the cipher reads them with the
// default password, as the application does.
TEST_F(IOSAndOSXCipherTest, ReadsAFileEncipheredByTheBuild) {
    const std::string plain = readFile(PEVRIXJS_CIPHER_FIXTURE_PLAIN);
    const std::string enciphered = readFile(PEVRIXJS_CIPHER_FIXTURE_ENCIPHERED);
    ASSERT_FALSE(plain.empty());
    // The padding is 16 - size % 16 bytes, so a 100-byte file would grow by 12 to 112. An
    // enciphered file with anything before or after its blocks would fail here.
    ASSERT_EQ(plain.size() + 16 - plain.size() % 16, enciphered.size());
    ASSERT_EQ(plain, decipher(enciphered, ""));

    // The deciphered text is also parsed, to show that it works as a configuration with nested
    // dictionaries and typed values.
    const SPDictionary configuration = PListUtils::parsePList(decipher(enciphered, ""));
    const SPDictionary context = configuration->getCheckedValue<Dictionary>("ApplicationContext", true);
    EXPECT_EQ(2, context->getCheckedValue<Int64>("logMinimumLevel", true)->int64Value());
    EXPECT_EQ("Enciphered at build time",
              context->getCheckedValue<Dictionary>("data", true)->getCheckedValue<String>("greeting", true)->getText());
}

} // namespace
