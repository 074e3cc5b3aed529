#ifndef COM_TESSARINE_CORE_ILLEGALARGUMENTEXCEPTION_H
#define COM_TESSARINE_CORE_ILLEGALARGUMENTEXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class IllegalArgumentException
 Reports a bad argument: a value of the wrong type, a missing key, a bad configuration value.
*/
class IllegalArgumentException : public Exception {
    QPLX_CLASS_OBJECT
public:
    IllegalArgumentException();
    explicit IllegalArgumentException(const std::string& message);
};

typedef std::shared_ptr<IllegalArgumentException> SPIllegalArgumentException;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
