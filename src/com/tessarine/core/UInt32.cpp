/*
 * Stores a uint32 in its NumberT base, with New as the shortcut to a shared box made by
 * make_shared.
 */
#include "com/tessarine/core/UInt32.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::UInt32)

namespace com {
namespace tessarine {
namespace core {

UInt32::UInt32(uint32 value) : NumberT<uint32>(value) {
}

SPUInt32 UInt32::New(uint32 value) {
    return std::make_shared<UInt32>(value);
}

} // namespace core
} // namespace tessarine
} // namespace com
