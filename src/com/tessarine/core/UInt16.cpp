#include "com/tessarine/core/UInt16.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::UInt16)

namespace com {
namespace tessarine {
namespace core {

UInt16::UInt16(uint16 value) : NumberT<uint16>(value) {
}

} // namespace core
} // namespace tessarine
} // namespace com
