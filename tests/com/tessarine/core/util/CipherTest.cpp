/*
 * Checks that the static cipher helpers work through the cipher held by the published application,
 * by comparing their bytes with those of an IOSAndOSXCipher called directly. A test that expects a
 * result, or the cipher's own exception, must therefore create a PublishedApplication before it
 * calls a helper. Without an application, or with one whose cipher is gone, the helpers throw
 * IllegalStateException.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/util/Cipher.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "support/ExceptionAssertions.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using com::tessarine::core::util::Cipher;
using ios_osx::com::tessarine::core::util::IOSAndOSXCipher;

namespace {

TEST(CipherTest, HelpersUseTheApplicationsCipher) {
    testsupport::PublishedApplication application;
    const SPData plain = Data::New("preferences text");

    const SPData enciphered = Cipher::cipher(plain, "a password");
    // Comparing two separate runs works because the same text and password give the same bytes; a
    // random salt in the output would break this line.
    EXPECT_EQ(IOSAndOSXCipher().cipherWithPassword(plain, "a password")->toString(), enciphered->toString());
    EXPECT_EQ("preferences text", Cipher::decipher(enciphered, "a password")->toString());
    // The empty password reaches the cipher, which takes the default one.
    EXPECT_EQ("preferences text",
              Cipher::decipher(IOSAndOSXCipher().cipherWithPassword(plain, Cipher::DEFAULT_PASSWORD), "")->toString());
}

TEST(CipherTest, HelpersPassTheCiphersExceptionsUnchanged) {
    testsupport::PublishedApplication application;
    try {
        Cipher::decipher(Data::New("fifteen bytes!!"), "p");
        FAIL() << "deciphered 15 bytes";
    } catch (const IllegalArgumentException& e) {
        // The expected origin is the cipher's own method, so a helper that caught the exception
        // and threw a new one would fail here.
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException",
                                             "Could not decipher the given data using the given password.",
                                             "IOSAndOSXCipher::decipherWithPasswordImpl"));
    }
}

TEST(CipherTest, HelpersWithoutAnApplicationCipherThrowIllegalState) {
    EXPECT_THROW(Cipher::cipher(Data::New("x"), ""), IllegalStateException);
    EXPECT_THROW(Cipher::decipher(Data::New("x"), ""), IllegalStateException);

    testsupport::PublishedApplication application;
    // An application is published by now, so this covers the second way to be without a cipher.
    application->cipher.reset();
    EXPECT_THROW(Cipher::cipher(Data::New("x"), ""), IllegalStateException);
    EXPECT_THROW(Cipher::decipher(Data::New("x"), ""), IllegalStateException);
}

} // namespace
