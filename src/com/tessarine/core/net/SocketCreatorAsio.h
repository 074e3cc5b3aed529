#ifndef COM_TESSARINE_CORE_NET_SOCKETCREATORASIO_H
#define COM_TESSARINE_CORE_NET_SOCKETCREATORASIO_H

#include "com/tessarine/core/net/SocketCreator.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class SocketCreatorAsio
 The socket creator on Boost.Asio. The application makes one when it starts;
 its sockets are SocketTCPAsio objects, each on its own I/O service, whose
 asynchronous operations run through the application's scheduler.
*/
class SocketCreatorAsio : public Object, public SocketCreator {
    QPLX_CLASS_OBJECT
public:
    SocketCreatorAsio();
    ~SocketCreatorAsio() override;

    SPSocketTCP createSocketTCP() override;
};

typedef std::shared_ptr<SocketCreatorAsio> SPSocketCreatorAsio;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
