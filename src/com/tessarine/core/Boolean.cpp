/*
 * Boxes a bool by handing it to NumberT<bool>; New returns the box in a shared pointer.
 */
#include "com/tessarine/core/Boolean.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Boolean)

namespace com {
namespace tessarine {
namespace core {

Boolean::Boolean(bool value) : NumberT<bool>(value) {
}

SPBoolean Boolean::New(bool value) {
    return std::make_shared<Boolean>(value);
}

} // namespace core
} // namespace tessarine
} // namespace com
