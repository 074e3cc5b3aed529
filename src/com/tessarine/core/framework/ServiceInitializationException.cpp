/*
 * Pairs an error message with a shared pointer to a service, so that a handler can still reach the
 * service after the throw.
 */
#include "com/tessarine/core/framework/ServiceInitializationException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::framework::ServiceInitializationException)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

// The pointer is stored unchecked: a null service comes back as null from getService.
ServiceInitializationException::ServiceInitializationException(const SPService& service, const std::string& message)
    : Exception(message), service(service) {
}

ServiceInitializationException::~ServiceInitializationException() = default;

SPService ServiceInitializationException::getService() const {
    return service;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
