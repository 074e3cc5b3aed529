#ifndef PLATFORM_SHA1_H
#define PLATFORM_SHA1_H

#include <cstddef>
#include <string>

namespace platform {

/*!
 @class Sha1
 SHA-1 digests (OpenSSL), for identifiers derived from device facts: the
 facts themselves never leave the device, only their digests.
*/
class Sha1 {
public:
    /*! The digest of length bytes of data as 40 lower-case hexadecimal digits; the empty text if the library fails. */
    static std::string hexDigest(const void* data, std::size_t length);

    /*! The digest of the bytes of text. */
    static std::string hexDigest(const std::string& text);
};

} // namespace platform

#endif
