#include "com/tessarine/service/js/JavaScriptExtension.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::js::JavaScriptExtension);

namespace com {
namespace tessarine {
namespace service {
namespace js {

JavaScriptExtension::~JavaScriptExtension() = default;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
