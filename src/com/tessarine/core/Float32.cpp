/*
 * Boxes a float32 through NumberT; with no default constructor, it is registered as a class that
 * cannot be created by name.
 */
#include "com/tessarine/core/Float32.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Float32)

namespace com {
namespace tessarine {
namespace core {

Float32::Float32(float32 value) : NumberT<float32>(value) {
}

SPFloat32 Float32::New(float32 value) {
    return std::make_shared<Float32>(value);
}

} // namespace core
} // namespace tessarine
} // namespace com
