#ifndef COM_TESSARINE_CORE_NULLPOINTEREXCEPTION_H
#define COM_TESSARINE_CORE_NULLPOINTEREXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class NullPointerException
 Reports an empty pointer where an object is required.
*/
class NullPointerException : public Exception {
    QPLX_CLASS_OBJECT
public:
    NullPointerException();
    explicit NullPointerException(const std::string& message);
};

typedef std::shared_ptr<NullPointerException> SPNullPointerException;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
