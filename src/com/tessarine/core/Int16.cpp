#include "com/tessarine/core/Int16.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Int16)

namespace com {
namespace tessarine {
namespace core {

Int16::Int16(int16 value) : NumberT<int16>(value) {
}

} // namespace core
} // namespace tessarine
} // namespace com
