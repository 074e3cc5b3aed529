/*
 * Boxes a float64, given directly or parsed from text by NumberT. Text that fails to parse throws
 * inside make_shared, so New then returns no pointer.
 */
#include "com/tessarine/core/Float64.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Float64)

namespace com {
namespace tessarine {
namespace core {

Float64::Float64(float64 value) : NumberT<float64>(value) {
}

Float64::Float64(const std::string& text) : NumberT<float64>(text) {
}

SPFloat64 Float64::New(float64 value) {
    return std::make_shared<Float64>(value);
}

SPFloat64 Float64::New(const std::string& text) {
    return std::make_shared<Float64>(text);
}

} // namespace core
} // namespace tessarine
} // namespace com
