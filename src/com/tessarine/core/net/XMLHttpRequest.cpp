#include "com/tessarine/core/net/XMLHttpRequest.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::net::XMLHttpRequest);

namespace com {
namespace tessarine {
namespace core {
namespace net {

XMLHttpRequest::~XMLHttpRequest() = default;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
