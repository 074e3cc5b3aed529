#include "com/tessarine/core/util/DateTime.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::DateTime);

namespace com {
namespace tessarine {
namespace core {
namespace util {

DateTime::~DateTime() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
