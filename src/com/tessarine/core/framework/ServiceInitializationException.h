#ifndef COM_TESSARINE_CORE_FRAMEWORK_SERVICEINITIALIZATIONEXCEPTION_H
#define COM_TESSARINE_CORE_FRAMEWORK_SERVICEINITIALIZATIONEXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/framework/Service.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ServiceInitializationException
 Reports a service whose init failed, and carries that service. The module
 manager builds the whole message itself, so it is stored as given, with no
 decoration.
*/
class ServiceInitializationException : public Exception {
    QPLX_CLASS_OBJECT
public:
    ServiceInitializationException(const SPService& service, const std::string& message);
    ~ServiceInitializationException() override;

    /*! The service whose init failed. */
    SPService getService() const;

private:
    SPService service;
};

typedef std::shared_ptr<ServiceInitializationException> SPServiceInitializationException;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
