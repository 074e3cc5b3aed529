/*
 * Hands out Boost.Asio sockets: each createSocketTCP call builds a separate SocketTCPAsio, which
 * callers see only as a SocketTCP.
 */
#include "com/tessarine/core/net/SocketCreatorAsio.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/net/SocketTCPAsio.h"

QPLX_REGISTER_CLASS(com::tessarine::core::net::SocketCreatorAsio)

namespace com {
namespace tessarine {
namespace core {
namespace net {

SocketCreatorAsio::SocketCreatorAsio() = default;

SocketCreatorAsio::~SocketCreatorAsio() = default;

SPSocketTCP SocketCreatorAsio::createSocketTCP() {
    // Shared ownership from the start lets the socket pass itself to its callbacks.
    return std::make_shared<SocketTCPAsio>();
}

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
