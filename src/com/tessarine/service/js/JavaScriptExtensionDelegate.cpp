#include "com/tessarine/service/js/JavaScriptExtensionDelegate.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::js::JavaScriptExtensionDelegate);

namespace com {
namespace tessarine {
namespace service {
namespace js {

JavaScriptExtensionDelegate::~JavaScriptExtensionDelegate() = default;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
