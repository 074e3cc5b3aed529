#include "com/tessarine/core/net/XMLHttpRequestListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::net::XMLHttpRequestListener);

namespace com {
namespace tessarine {
namespace core {
namespace net {

XMLHttpRequestListener::~XMLHttpRequestListener() = default;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
