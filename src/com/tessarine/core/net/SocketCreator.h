#ifndef COM_TESSARINE_CORE_NET_SOCKETCREATOR_H
#define COM_TESSARINE_CORE_NET_SOCKETCREATOR_H

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/net/SocketTCP.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class SocketCreator
 Makes TCP client sockets for native code. Any thread.
*/
class SocketCreator {
public:
    virtual ~SocketCreator();

    /*! A new, unconnected socket with an I/O service of its own. */
    virtual SPSocketTCP createSocketTCP() = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<SocketCreator> SPSocketCreator;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
