#ifndef COM_TESSARINE_CORE_NUMBERFORMATEXCEPTION_H
#define COM_TESSARINE_CORE_NUMBERFORMATEXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class NumberFormatException
 Reports text that does not convert to a number.
*/
class NumberFormatException : public Exception {
    QPLX_CLASS_OBJECT
public:
    NumberFormatException();
    explicit NumberFormatException(const std::string& message);
};

typedef std::shared_ptr<NumberFormatException> SPNumberFormatException;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
