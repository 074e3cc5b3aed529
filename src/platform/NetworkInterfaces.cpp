/*
 * Walks the list that getifaddrs allocates, passing over entries that do not fit, and copies the
 * first fitting address out before the list is freed.
 */
#include "platform/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {

namespace {

const unsigned int MAC_ADDRESS_LENGTH = 6;

} // namespace

std::vector<uint8> NetworkInterfaces::getFirstHardwareAddress() {
    struct ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return std::vector<uint8>();
    }
    std::vector<uint8> address;
    // A filled address ends the loop, so the first match in the list wins.
    for (const struct ifaddrs* entry = interfaces; entry != nullptr && address.empty(); entry = entry->ifa_next) {
        // Each interface has one link-layer entry, of family AF_PACKET, that carries its hardware address.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const struct sockaddr_ll* link = reinterpret_cast<const struct sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != MAC_ADDRESS_LENGTH) {
            continue; // tunnels have none, other link types longer ones
        }
        bool allZero = true;
        for (unsigned int i = 0; i < MAC_ADDRESS_LENGTH; ++i) {
            allZero = allZero && link->sll_addr[i] == 0;
        }
        // Six zero bytes leave address empty and the search goes on; 00:00:00:00:00:01 is taken.
        if (!allZero) {
            address.assign(link->sll_addr, link->sll_addr + MAC_ADDRESS_LENGTH);
        }
    }
    // Both ways out of the loop come here, and address holds its own copy of the bytes.
    freeifaddrs(interfaces);
    return address;
}

} // namespace platform
