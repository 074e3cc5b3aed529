#ifndef COM_TESSARINE_CORE_UTIL_CIPHER_H
#define COM_TESSARINE_CORE_UTIL_CIPHER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class Cipher
 Enciphers and deciphers whole buffers with a password. One scheme serves
 every enciphered file of the system (configuration, resource manifest,
 preferences, local storage, game files), and an enciphered file is exactly
 the cipher's output, with no header: AES-128 in ECB mode with PKCS#7 padding
 and no initialisation vector, keyed by the password's first 16 bytes padded
 with zero bytes. An empty password stands for DEFAULT_PASSWORD in both
 directions.

 The platform supplies the implementation, which the application creates at
 start and hands out with getCipher. Implementations keep no state, so calls
 may run on any thread at once.
*/
class Cipher {
public:
    virtual ~Cipher();

    /*!
     A new Data owning the enciphered bytes of data: its length rounded up to
     the next multiple of 16, plus 16 when it already is one (0 bytes give 16).
     data is never changed. Throws IllegalArgumentException "Could not cipher
     the given data using the given password." (decorated) when it cannot.
    */
    virtual SPData cipherWithPassword(const SPData& data, const std::string& password) = 0;

    /*!
     A new Data owning the plain bytes of enciphered data. Throws
     IllegalArgumentException "Could not decipher the given data using the
     given password." (decorated) when the length is not a positive multiple
     of 16 or the padding does not check out, which is how a wrong password
     shows; a wrong password that leaves a valid padding yields wrong bytes.
    */
    virtual SPData decipherWithPassword(const SPData& data, const std::string& password) = 0;

    virtual SPClass getClass() const = 0;

    /*!
     The application's cipher's cipherWithPassword; its exceptions pass
     unchanged. Throws IllegalStateException when no application is published
     or it holds no cipher.
    */
    static SPData cipher(const SPData& data, const std::string& password);

    /*! As cipher, with decipherWithPassword. */
    static SPData decipher(const SPData& data, const std::string& password);

    /*! The password used whenever a caller passes an empty one. */
    static const std::string DEFAULT_PASSWORD;

    static SPClass classObject;
};

typedef std::shared_ptr<Cipher> SPCipher;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
