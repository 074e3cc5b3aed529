/*
 * Stores a message and offers it alone or behind the class name. QPLX_THROW calls decorate before
 * the exception exists, so decorate is static and takes the class name as text.
 */
#include "com/tessarine/core/Exception.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::Exception)

namespace com {
namespace tessarine {
namespace core {

Exception::Exception() = default;

Exception::Exception(const std::string& message) : message(message) {
}

Exception::~Exception() = default;

std::string Exception::toString() const {
    return getClass()->getName() + ": " + message;
}

const char* Exception::what() const noexcept {
    // The pointer refers to this exception's own string and must not outlive it.
    return message.c_str();
}

std::string Exception::getMessage() const {
    return message;
}

std::string Exception::decorate(const std::string& exceptionClass, const std::string& text, const std::string& function,
                                uint32 line) {
    const std::string::size_type separator = exceptionClass.rfind("::");
    // Adding 2 skips the "::" itself: in "a::B" it is found at 1, and substr(3) gives "B".
    const std::string shortName =
        separator == std::string::npos ? exceptionClass : exceptionClass.substr(separator + 2);
    return shortName + ": " + text + " at " + function + ":" + std::to_string(line);
}

} // namespace core
} // namespace tessarine
} // namespace com
