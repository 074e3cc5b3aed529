#include "com/tessarine/core/util/Vibrator.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::Vibrator);

namespace com {
namespace tessarine {
namespace core {
namespace util {

Vibrator::~Vibrator() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
