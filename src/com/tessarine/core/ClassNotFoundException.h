#ifndef COM_TESSARINE_CORE_CLASSNOTFOUNDEXCEPTION_H
#define COM_TESSARINE_CORE_CLASSNOTFOUNDEXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class ClassNotFoundException
 Reports a class name that the class registry does not hold.
*/
class ClassNotFoundException : public Exception {
    QPLX_CLASS_OBJECT
public:
    ClassNotFoundException();
    explicit ClassNotFoundException(const std::string& message);
};

typedef std::shared_ptr<ClassNotFoundException> SPClassNotFoundException;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
