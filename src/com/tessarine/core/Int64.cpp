/*
 * Boxes a 64-bit integer given as a number or as text; NumberT does the parsing, and New lets its
 * exceptions through.
 */
#include "com/tessarine/core/Int64.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Int64)

namespace com {
namespace tessarine {
namespace core {

Int64::Int64(int64 value) : NumberT<int64>(value) {
}

Int64::Int64(const std::string& text) : NumberT<int64>(text) {
}

SPInt64 Int64::New(const std::string& text) {
    return std::make_shared<Int64>(text);
}

} // namespace core
} // namespace tessarine
} // namespace com
