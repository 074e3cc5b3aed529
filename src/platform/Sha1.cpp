/*
 * Hashes bytes with OpenSSL's one-call digest and spells the result in hexadecimal.
 */
#include "platform/Sha1.h"

#include <openssl/evp.h>

namespace platform {

std::string Sha1::hexDigest(const void* data, std::size_t length) {
    static const char digits[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const unsigned char empty = 0;
    // Null data counts as no bytes, whatever length says; the call still gets a valid pointer.
    if (EVP_Digest(data != nullptr ? data : &empty, data != nullptr ? length : 0, digest, &digestLength, EVP_sha1(),
                   nullptr) != 1) {
        return std::string();
    }
    std::string hex;
    hex.reserve(2 * digestLength);
    for (unsigned int i = 0; i < digestLength; ++i) {
        // High half first, so the byte 0xa9 gives "a9".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0f];
    }
    return hex;
}

std::string Sha1::hexDigest(const std::string& text) {
    return hexDigest(text.data(), text.size());
}

} // namespace platform
