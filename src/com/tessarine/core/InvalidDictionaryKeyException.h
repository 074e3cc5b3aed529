#ifndef COM_TESSARINE_CORE_INVALIDDICTIONARYKEYEXCEPTION_H
#define COM_TESSARINE_CORE_INVALIDDICTIONARYKEYEXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class InvalidDictionaryKeyException
 Reports a dictionary key outside the keys a dictionary may hold.
*/
class InvalidDictionaryKeyException : public Exception {
    QPLX_CLASS_OBJECT
public:
    InvalidDictionaryKeyException();
    explicit InvalidDictionaryKeyException(const std::string& message);
};

typedef std::shared_ptr<InvalidDictionaryKeyException> SPInvalidDictionaryKeyException;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
