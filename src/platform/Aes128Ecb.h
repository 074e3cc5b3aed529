#ifndef PLATFORM_AES128ECB_H
#define PLATFORM_AES128ECB_H

#include <cstddef>

namespace platform {

/*!
 @class Aes128Ecb
 AES with a 128-bit key in ECB mode with PKCS#7 padding (OpenSSL): no
 initialisation vector, every 16-byte block enciphered on its own. This is the
 one scheme of every enciphered file the system reads or writes, so its output
 must stay byte for byte what `openssl enc -aes-128-ecb -nosalt` produces.
 Stateless and reentrant.
*/
class Aes128Ecb {
public:
    static constexpr std::size_t KEY_LENGTH = 16;
    static constexpr std::size_t BLOCK_LENGTH = 16;

    /*! What encrypt writes for length bytes. */
    static std::size_t paddedLength(std::size_t length);

    /*!
     Enciphers length bytes of input with the KEY_LENGTH bytes of key into
     output, which offers capacity bytes: at least written, which is known
     beforehand (paddedLength). Padding always adds 1 to 16 bytes, so written
     is length rounded up to the next multiple of 16, plus 16 when length
     already is one.
     Answers false, writing nothing useful, when capacity is too small, the
     input is too large for the library or the library fails.
    */
    static bool encrypt(const unsigned char* key, const unsigned char* input, std::size_t length, unsigned char* output,
                        std::size_t capacity, std::size_t& written);

    /*!
     The inverse of encrypt; capacity must be at least length +
     BLOCK_LENGTH (the library's rule). Answers false when
     length is not a positive multiple of 16 or the padding of the last block
     does not check out (every padding byte must hold the padding length, 1 to
     16): deciphering with a wrong key is refused whenever that check fails.
    */
    static bool decrypt(const unsigned char* key, const unsigned char* input, std::size_t length, unsigned char* output,
                        std::size_t capacity, std::size_t& written);
};

} // namespace platform

#endif
