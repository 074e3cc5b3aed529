/*
 * Boxes a 32-bit integer, leaving the value to NumberT; New wraps the box in a shared pointer.
 */
#include "com/tessarine/core/Int32.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Int32)

namespace com {
namespace tessarine {
namespace core {

Int32::Int32(int32 value) : NumberT<int32>(value) {
}

SPInt32 Int32::New(int32 value) {
    return std::make_shared<Int32>(value);
}

} // namespace core
} // namespace tessarine
} // namespace com
