/*
 * Registers the class object of an exception whose constructors add nothing to Exception: one
 * starts it without a message, the other passes the message on.
 */
#include "com/tessarine/core/NullPointerException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::NullPointerException)

namespace com {
namespace tessarine {
namespace core {

NullPointerException::NullPointerException() = default;

NullPointerException::NullPointerException(const std::string& message) : Exception(message) {
}

} // namespace core
} // namespace tessarine
} // namespace com
