#include "com/tessarine/core/Int8.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Int8)

namespace com {
namespace tessarine {
namespace core {

Int8::Int8(int8 value) : NumberT<int8>(value) {
}

} // namespace core
} // namespace tessarine
} // namespace com
