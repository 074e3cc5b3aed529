/*
 * Defines the exception thrown for undeclared resources and bad indexes; the text goes unchanged
 * to the Exception base, and registration allows creation by class name.
 */
#include "com/tessarine/core/util/ResourceManagerException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::ResourceManagerException)

namespace com {
namespace tessarine {
namespace core {
namespace util {

ResourceManagerException::ResourceManagerException() = default;

ResourceManagerException::ResourceManagerException(const std::string& message) : Exception(message) {
}

ResourceManagerException::~ResourceManagerException() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
