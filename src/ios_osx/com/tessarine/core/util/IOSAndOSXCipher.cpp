#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"

#include <cstdint>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "platform/Aes128Ecb.h"

QPLX_REGISTER_CLASS(ios_osx::com::tessarine::core::util::IOSAndOSXCipher)

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace util {

using ::com::tessarine::core::Data;
using ::com::tessarine::core::IllegalArgumentException;
using ::com::tessarine::core::SPData;
using ::com::tessarine::core::util::Cipher;
using ::platform::Aes128Ecb;

namespace {

typedef bool (*Primitive)(const unsigned char* key, const unsigned char* input, std::size_t length,
                          unsigned char* output, std::size_t capacity, std::size_t& written);

const std::string& passwordOrDefault(const std::string& password) {
    return password.empty() ? Cipher::DEFAULT_PASSWORD : password;
}

/*!
 Runs primitive over the whole of data with the key made of password; false
 when there is no data, the primitive refuses, or the result would not fit a
 Data's 32-bit length. On success result owns a copy of the output.
*/
bool transform(Primitive primitive, const SPData& data, const std::string& password, SPData& result) {
    if (!data) {
        return false;
    }
    // Bytes after the 16th are ignored; a shorter password is padded with zero bytes.
    unsigned char key[Aes128Ecb::KEY_LENGTH] = {};
    for (std::size_t i = 0; i < Aes128Ecb::KEY_LENGTH && i < password.size(); ++i) {
        key[i] = static_cast<unsigned char>(password[i]);
    }
    const std::size_t length = data->getLength();
    if (primitive == &Aes128Ecb::encrypt) {
        // The padding fills up the last block, or adds one: the result's length is known, and the cipher writes
        // straight into it (a large input costs one buffer more, not three).
        const std::size_t padded = Aes128Ecb::paddedLength(length);
        if (padded > static_cast<std::size_t>(UINT32_MAX)) {
            return false;
        }
        const SPData output = std::make_shared<Data>(static_cast<uint32>(padded));
        std::size_t written = 0;
        if (!primitive(key, data->getBytes(), length, output->getBytes(), padded, written) || written != padded) {
            return false;
        }
        result = output;
        return true;
    }
    std::vector<unsigned char> output(length + Aes128Ecb::BLOCK_LENGTH);
    std::size_t written = 0;
    if (!primitive(key, data->getBytes(), length, output.data(), output.size(), written) ||
        written > static_cast<std::size_t>(UINT32_MAX)) {
        return false;
    }
    result = std::make_shared<Data>(output.data(), static_cast<uint32>(written), true);
    return true;
}

} // namespace

SPData IOSAndOSXCipher::cipherWithPassword(const SPData& data, const std::string& password) {
    return cipherWithPasswordImpl(data, passwordOrDefault(password));
}

SPData IOSAndOSXCipher::decipherWithPassword(const SPData& data, const std::string& password) {
    return decipherWithPasswordImpl(data, passwordOrDefault(password));
}

SPData IOSAndOSXCipher::cipherWithPasswordImpl(const SPData& data, const std::string& password) {
    SPData result;
    if (!transform(&Aes128Ecb::encrypt, data, password, result)) {
        QPLX_THROW(IllegalArgumentException, "Could not cipher the given data using the given password.");
    }
    return result;
}

SPData IOSAndOSXCipher::decipherWithPasswordImpl(const SPData& data, const std::string& password) {
    SPData result;
    if (!transform(&Aes128Ecb::decrypt, data, password, result)) {
        QPLX_THROW(IllegalArgumentException, "Could not decipher the given data using the given password.");
    }
    return result;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx
