#ifndef COM_TESSARINE_CORE_NET_SOCKETCREATOR_H
#define COM_TESSARINE_CORE_NET_SOCKETCREATOR_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class SocketCreator
 Makes TCP client sockets that share one I/O service.
 Only its type is needed so far; its operations come with the sockets.
*/
class SocketCreator {
public:
    virtual ~SocketCreator();

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<SocketCreator> SPSocketCreator;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
