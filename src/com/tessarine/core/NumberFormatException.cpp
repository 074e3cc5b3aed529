/*
 * Registers the class object of an exception whose constructors add nothing to Exception: one
 * starts it without a message, the other passes the message on.
 */
#include "com/tessarine/core/NumberFormatException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::NumberFormatException)

namespace com {
namespace tessarine {
namespace core {

NumberFormatException::NumberFormatException() = default;

NumberFormatException::NumberFormatException(const std::string& message) : Exception(message) {
}

} // namespace core
} // namespace tessarine
} // namespace com
