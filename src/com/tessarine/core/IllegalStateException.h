#ifndef COM_TESSARINE_CORE_ILLEGALSTATEEXCEPTION_H
#define COM_TESSARINE_CORE_ILLEGALSTATEEXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class IllegalStateException
 Reports an operation that the current state does not allow: a second initialisation, a duplicate registration, a
 missing platform object.
*/
class IllegalStateException : public Exception {
    QPLX_CLASS_OBJECT
public:
    IllegalStateException();
    explicit IllegalStateException(const std::string& message);
};

typedef std::shared_ptr<IllegalStateException> SPIllegalStateException;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
