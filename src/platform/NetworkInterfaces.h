#ifndef PLATFORM_NETWORKINTERFACES_H
#define PLATFORM_NETWORKINTERFACES_H

#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class NetworkInterfaces
 The machine's network interfaces, as the kernel lists them.
*/
class NetworkInterfaces {
public:
    /*!
     The 6-byte hardware (MAC) address of the first interface, in the
     kernel's order, that is not a loopback and has one that is not all
     zeros; empty when there is none. Interfaces count whether up or down, so
     that the answer does not change when a cable is pulled.
    */
    static std::vector<uint8> getFirstHardwareAddress();
};

} // namespace platform

#endif
