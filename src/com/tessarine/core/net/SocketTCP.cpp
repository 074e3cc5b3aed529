#include "com/tessarine/core/net/SocketTCP.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::net::SocketTCP);

namespace com {
namespace tessarine {
namespace core {
namespace net {

SocketTCP::~SocketTCP() = default;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
