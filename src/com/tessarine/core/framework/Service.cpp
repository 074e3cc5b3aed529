#include "com/tessarine/core/framework/Service.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::framework::Service);

namespace com {
namespace tessarine {
namespace core {
namespace framework {

Service::~Service() = default;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
