#include "com/tessarine/core/net/SocketCreator.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::net::SocketCreator);

namespace com {
namespace tessarine {
namespace core {
namespace net {

SocketCreator::~SocketCreator() = default;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
