#include "com/tessarine/service/js/JavaScriptService.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::js::JavaScriptService);

namespace com {
namespace tessarine {
namespace service {
namespace js {

JavaScriptService::~JavaScriptService() = default;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
