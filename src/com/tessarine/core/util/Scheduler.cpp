#include "com/tessarine/core/util/Scheduler.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::Scheduler);

namespace com {
namespace tessarine {
namespace core {
namespace util {

Scheduler::~Scheduler() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
