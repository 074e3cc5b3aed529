#include "com/tessarine/core/UInt8.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::UInt8)

namespace com {
namespace tessarine {
namespace core {

UInt8::UInt8(uint8 value) : NumberT<uint8>(value) {
}

} // namespace core
} // namespace tessarine
} // namespace com
