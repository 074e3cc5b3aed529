/*
 * Registers the exception class and builds it either without a message or with one that is passed
 * on to the Exception base.
 */
#include "com/tessarine/core/InvalidDictionaryKeyException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::InvalidDictionaryKeyException)

namespace com {
namespace tessarine {
namespace core {

InvalidDictionaryKeyException::InvalidDictionaryKeyException() = default;

InvalidDictionaryKeyException::InvalidDictionaryKeyException(const std::string& message) : Exception(message) {
}

} // namespace core
} // namespace tessarine
} // namespace com
