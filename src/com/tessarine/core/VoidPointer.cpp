/*
 * Keeps a raw address exactly as given, null included, and hands it back; its lifetime is the
 * caller's business.
 */
#include "com/tessarine/core/VoidPointer.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::VoidPointer)

namespace com {
namespace tessarine {
namespace core {

VoidPointer::VoidPointer(void* pointer) : pointer(pointer) {
}

void* VoidPointer::getPointer() const {
    return pointer;
}

} // namespace core
} // namespace tessarine
} // namespace com
