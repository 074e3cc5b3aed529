#include "com/tessarine/core/util/Timer.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::Timer);

namespace com {
namespace tessarine {
namespace core {
namespace util {

Timer::~Timer() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
