/*
 * Registers the exception class, which can be made empty or with a message that the Exception base
 * receives as given.
 */
#include "com/tessarine/core/IllegalStateException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::IllegalStateException)

namespace com {
namespace tessarine {
namespace core {

IllegalStateException::IllegalStateException() = default;

IllegalStateException::IllegalStateException(const std::string& message) : Exception(message) {
}

} // namespace core
} // namespace tessarine
} // namespace com
