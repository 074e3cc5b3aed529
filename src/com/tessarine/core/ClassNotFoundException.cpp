/*
 * Makes the exception creatable by its registered name and hands any given message to Exception,
 * which stores it; the default form leaves the message empty.
 */
#include "com/tessarine/core/ClassNotFoundException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::ClassNotFoundException)

namespace com {
namespace tessarine {
namespace core {

ClassNotFoundException::ClassNotFoundException() = default;

ClassNotFoundException::ClassNotFoundException(const std::string& message) : Exception(message) {
}

} // namespace core
} // namespace tessarine
} // namespace com
