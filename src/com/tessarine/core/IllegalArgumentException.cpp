/*
 * Registers the exception class and defines its two constructors; the one taking a message hands
 * the text to Exception unchanged.
 */
#include "com/tessarine/core/IllegalArgumentException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::IllegalArgumentException)

namespace com {
namespace tessarine {
namespace core {

IllegalArgumentException::IllegalArgumentException() = default;

IllegalArgumentException::IllegalArgumentException(const std::string& message) : Exception(message) {
}

} // namespace core
} // namespace tessarine
} // namespace com
