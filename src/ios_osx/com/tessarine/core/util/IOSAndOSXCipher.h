#ifndef IOS_OSX_COM_TESSARINE_CORE_UTIL_IOSANDOSXCIPHER_H
#define IOS_OSX_COM_TESSARINE_CORE_UTIL_IOSANDOSXCIPHER_H

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/Cipher.h"

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSAndOSXCipher
 The platform's cipher: AES-128 in ECB mode with PKCS#7 padding, no
 initialisation vector, the key being the password's first 16 bytes followed
 by zero bytes up to 16. An empty password stands for the cipher interface's
 default password. Holds no data; calls may run on any thread at once.
*/
class IOSAndOSXCipher : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::Cipher {
    QPLX_CLASS_OBJECT
public:
    ::com::tessarine::core::SPData cipherWithPassword(const ::com::tessarine::core::SPData& data,
                                                      const std::string& password) override;
    ::com::tessarine::core::SPData decipherWithPassword(const ::com::tessarine::core::SPData& data,
                                                        const std::string& password) override;

    /*!
     Enciphers data with password as given (an empty password is the key of 16
     zero bytes). Empty data is legal and gives one block of padding. Throws
     IllegalArgumentException "Could not cipher the given data using the given
     password." (decorated) for no data or when the primitive fails.
    */
    static ::com::tessarine::core::SPData cipherWithPasswordImpl(const ::com::tessarine::core::SPData& data,
                                                                 const std::string& password);

    /*!
     Deciphers data with password as given and removes the checked padding.
     Throws IllegalArgumentException "Could not decipher the given data using
     the given password." (decorated) for no data, a length that is not a
     positive multiple of 16 or a padding that does not check out.
    */
    static ::com::tessarine::core::SPData decipherWithPasswordImpl(const ::com::tessarine::core::SPData& data,
                                                                   const std::string& password);
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx

#endif
