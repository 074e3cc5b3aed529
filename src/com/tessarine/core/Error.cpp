/*
 * Keeps the three values given at construction; getObject shares the stored object rather than
 * cloning it, so callers reach the same instance.
 */
#include "com/tessarine/core/Error.h"

namespace com {
namespace tessarine {
namespace core {

Error::Error(int32 code, const std::string& message, const SPObject& object)
    : code(code), message(message), object(object) {
}

Error::~Error() = default;

int32 Error::getCode() const {
    return code;
}

std::string Error::getMessage() const {
    return message;
}

SPObject Error::getObject() const {
    return object;
}

} // namespace core
} // namespace tessarine
} // namespace com
