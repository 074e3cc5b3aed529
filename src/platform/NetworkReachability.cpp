#include "platform/NetworkReachability.h"

#include <net/route.h>

#include <cstdlib>
#include <sstream>

#include "platform/MainLoop.h"
#include "platform/SmallFile.h"

namespace platform {

namespace {

// A line is about 128 bytes: room for thousands of routes. A table cut short may hide a default route.
const std::size_t ROUTE_TABLE_LIMIT = 1024 * 1024;

// A 32-bit value as the table writes it: eight hexadecimal digits at most, nothing else.
bool parseHex(const std::string& text, unsigned long& value) {
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    value = std::strtoul(text.c_str(), nullptr, 16);
    return true;
}

} // namespace

struct NetworkReachability::Watch {
    ChangeHandler onChange;
    RouteTableSource routeTable;
    int64 interval;
    bool reachable;
    MainLoop::TimerId timer;
};

NetworkReachability::NetworkReachability(const ChangeHandler& onChange, const RouteTableSource& routeTable,
                                         int64 intervalNanoseconds)
    : watch(std::make_shared<Watch>()) {
    watch->onChange = onChange;
    watch->routeTable = routeTable;
    watch->interval = intervalNanoseconds;
    watch->reachable = hasDefaultRoute(routeTable());
    watch->timer = 0;
    schedule(watch);
}

NetworkReachability::~NetworkReachability() {
    MainLoop::getMain().cancelTimer(watch->timer);
}

bool NetworkReachability::isReachable() const {
    return hasDefaultRoute(watch->routeTable());
}

std::string NetworkReachability::readRouteTable() {
    std::string text;
    SmallFile::read("/proc/net/route", ROUTE_TABLE_LIMIT, text);
    // A line cut at the limit could pass for another route ("000" reads as a mask of 0): drop it.
    if (text.size() == ROUTE_TABLE_LIMIT) {
        const std::size_t lastLineEnd = text.rfind('\n');
        text.erase(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    return text;
}

bool NetworkReachability::hasDefaultRoute(const std::string& routeTable) {
    std::istringstream lines(routeTable);
    std::string line;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT; the first line names them.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string interfaceName, destination, gateway, flags, referenceCount, use, metric, mask;
        if (!(fields >> interfaceName >> destination >> gateway >> flags >> referenceCount >> use >> metric >> mask)) {
            continue;
        }
        unsigned long destinationValue = 0;
        unsigned long flagsValue = 0;
        unsigned long maskValue = 0;
        if (!parseHex(destination, destinationValue) || !parseHex(flags, flagsValue) || !parseHex(mask, maskValue)) {
            continue; // the heading, or a damaged line
        }
        if (destinationValue == 0 && maskValue == 0 && (flagsValue & RTF_UP) != 0 && (flagsValue & RTF_REJECT) == 0 &&
            interfaceName != "lo" && interfaceName != "*") {
            return true;
        }
    }
    return false;
}

void NetworkReachability::poll(const std::weak_ptr<Watch>& weakWatch) {
    const std::shared_ptr<Watch> watch = weakWatch.lock();
    if (!watch) {
        return;
    }
    // The next look is arranged first, so that a handler that stops the watching also withdraws it.
    schedule(watch);
    const bool reachable = hasDefaultRoute(watch->routeTable());
    if (reachable != watch->reachable) {
        watch->reachable = reachable;
        if (watch->onChange) {
            watch->onChange();
        }
    }
}

void NetworkReachability::schedule(const std::shared_ptr<Watch>& watch) {
    const std::weak_ptr<Watch> weakWatch = watch;
    watch->timer = MainLoop::getMain().addTimer(watch->interval, [weakWatch]() { poll(weakWatch); });
}

} // namespace platform
