#ifndef COM_TESSARINE_CORE_UTIL_CIPHERINGWRITER_H
#define COM_TESSARINE_CORE_UTIL_CIPHERINGWRITER_H

#include <cstddef>
#include <functional>
#include <string>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/Cipher.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class CipheringWriter
 Enciphers a text handed to it in pieces into exactly the bytes that the
 cipher gives for the whole text, and hands them on in pieces as they are
 made: a large file is enciphered in a buffer of PIECE bytes, never whole.

 The scheme enciphers every 16-byte block on its own, so whole blocks can be
 enciphered as they come; the padding belongs to the last block only, which
 finish enciphers. One object enciphers one text, on one thread.
*/
class CipheringWriter {
public:
    /*! What takes the enciphered bytes: the next length of them. */
    typedef std::function<void(const uint8* bytes, std::size_t length)> Output;

    /*! How many plain bytes are enciphered at a time. A multiple of the 16-byte block. */
    static const std::size_t PIECE = 64 * 1024;

    /*! Enciphers with cipher and password (an empty one stands for the default) into output. */
    CipheringWriter(SPCipher cipher, std::string password, Output output);

    CipheringWriter(const CipheringWriter&) = delete;
    CipheringWriter& operator=(const CipheringWriter&) = delete;

    /*! Takes the next length bytes of the text; whole pieces of it are enciphered and handed on at once. */
    void write(const char* bytes, std::size_t length);

    /*! Enciphers what is left, with the padding, and hands it on. Nothing may be written after. */
    void finish();

private:
    // Enciphers and hands on length bytes, a positive multiple of 16, without padding.
    void cipherWholeBlocks(const char* bytes, std::size_t length);

    SPCipher cipher;
    std::string password;
    Output output;
    std::string pending; // fewer than PIECE bytes, not yet enciphered
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
