#include "com/tessarine/core/framework/ApplicationListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::framework::ApplicationListener);

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ApplicationListener::~ApplicationListener() = default;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
