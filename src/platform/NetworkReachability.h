#ifndef PLATFORM_NETWORKREACHABILITY_H
#define PLATFORM_NETWORKREACHABILITY_H

#include <functional>
#include <memory>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class NetworkReachability
 Whether the internet can be reached: the IPv4 routing table has a usable
 default route through an interface other than the loopback. The kernel
 tells no one when its routes change, so the table is looked at again on the
 main loop every so often, and the change handler runs there, on the main
 thread, whenever the answer differs from the last one.

 Made and destroyed on the main thread; the destructor stops the watching.
*/
class NetworkReachability {
public:
    /*! Answers the routing table's text, in the form of /proc/net/route. */
    typedef std::function<std::string()> RouteTableSource;
    typedef std::function<void()> ChangeHandler;

    /*! How often the routing table is looked at. */
    static constexpr int64 DEFAULT_INTERVAL_NANOSECONDS = 2000000000LL;

    /*!
     Starts watching: the answer now is the one later answers are compared
     with. The source is asked on the main thread only.
    */
    explicit NetworkReachability(const ChangeHandler& onChange, const RouteTableSource& routeTable = readRouteTable,
                                 int64 intervalNanoseconds = DEFAULT_INTERVAL_NANOSECONDS);
    ~NetworkReachability();

    NetworkReachability(const NetworkReachability&) = delete;
    NetworkReachability& operator=(const NetworkReachability&) = delete;

    /*! The answer of the routing table as it is now. */
    bool isReachable() const;

    /*! The kernel's IPv4 routing table, /proc/net/route; empty when it cannot be read. */
    static std::string readRouteTable();

    /*!
     True when the routing table's text has a default route (destination and
     mask 0) that is up, is not a reject route and goes through an interface
     other than the loopback "lo". Lines that are not well-formed routes are
     passed over.
    */
    static bool hasDefaultRoute(const std::string& routeTable);

private:
    struct Watch;

    // Looks at the table once and arranges the next look.
    static void poll(const std::weak_ptr<Watch>& watch);
    static void schedule(const std::shared_ptr<Watch>& watch);

    // Shared with the pending timer, which holds it weakly: a look that was already under way when the watching
    // stopped finds it gone and does nothing.
    std::shared_ptr<Watch> watch;
};

} // namespace platform

#endif
