#ifndef COM_TESSARINE_CORE_FRAMEWORK_NETWORKSTATELISTENER_H
#define COM_TESSARINE_CORE_FRAMEWORK_NETWORKSTATELISTENER_H

#include <memory>

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class NetworkStateListener
 Hears network reachability changes, on the main thread.
*/
class NetworkStateListener {
public:
    virtual void notifyNetworkStateChanged(bool reachable) = 0;

protected:
    // Listeners are held and released through shared pointers to their own classes.
    ~NetworkStateListener() = default;
};

typedef std::shared_ptr<NetworkStateListener> SPNetworkStateListener;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
