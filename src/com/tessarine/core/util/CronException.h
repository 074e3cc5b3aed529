#ifndef COM_TESSARINE_CORE_UTIL_CRONEXCEPTION_H
#define COM_TESSARINE_CORE_UTIL_CRONEXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class CronException
 Reports a cron expression that names a number outside its field or a range
 that runs backwards. The parser writes the whole message itself, so it is
 stored as given, without the class name or the place of the throw.
*/
class CronException : public Exception {
    QPLX_CLASS_OBJECT
public:
    /*! An empty message: what creation by name gives. */
    CronException();
    explicit CronException(const std::string& message);
    ~CronException() override;
};

typedef std::shared_ptr<CronException> SPCronException;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
