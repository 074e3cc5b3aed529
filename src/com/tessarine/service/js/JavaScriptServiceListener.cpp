#include "com/tessarine/service/js/JavaScriptServiceListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::js::JavaScriptServiceListener);

namespace com {
namespace tessarine {
namespace service {
namespace js {

JavaScriptServiceListener::~JavaScriptServiceListener() = default;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
