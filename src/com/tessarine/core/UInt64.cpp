#include "com/tessarine/core/UInt64.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::UInt64)

namespace com {
namespace tessarine {
namespace core {

UInt64::UInt64(uint64 value) : NumberT<uint64>(value) {
}

} // namespace core
} // namespace tessarine
} // namespace com
