/*
 * Registers Number as an abstract class and boxes plain values. Overload resolution on the
 * argument's static type picks the box, so the caller's type, not the size of the value, decides
 * the kind. Each call makes a new box, so equal values give distinct objects that only equals
 * matches.
 */
#include "com/tessarine/core/Number.h"

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/UInt64.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Number)

namespace com {
namespace tessarine {
namespace core {

SPUInt32 Number::New(uint32 value) {
    return std::make_shared<UInt32>(value);
}

SPUInt64 Number::New(uint64 value) {
    return std::make_shared<UInt64>(value);
}

SPInt32 Number::New(int32 value) {
    return std::make_shared<Int32>(value);
}

SPInt64 Number::New(int64 value) {
    return std::make_shared<Int64>(value);
}

SPFloat32 Number::New(float32 value) {
    return std::make_shared<Float32>(value);
}

SPFloat64 Number::New(float64 value) {
    return std::make_shared<Float64>(value);
}

// A raw pointer converts implicitly to bool and to no other parameter type here, so New("1") gives
// a true Boolean and parses nothing.
SPBoolean Number::New(bool value) {
    return std::make_shared<Boolean>(value);
}

} // namespace core
} // namespace tessarine
} // namespace com
