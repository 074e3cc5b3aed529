#ifndef PLATFORM_PROCESSMEMORY_H
#define PLATFORM_PROCESSMEMORY_H

#include <string>

#include "platform/ControlGroups.h"
#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class ProcessMemory
 The memory this process really has: the machine's memory, or less where
 the process's control group, or one above it, is limited to less (the
 second version's memory.max, the first's memory.limit_in_bytes). The
 default bounds on what a game makes the program hold each take a Share of
 it, so that on a machine or in a group of any size they fit in it together
 with room left for the program itself (its script engine, GL, the page):

     the game's memory budget (MemoryBudget)          a quarter, at most 512 MiB
     the response bodies in memory (BodyMemory)        a quarter, at most 2 GiB
     what WebSockets still have to send (WebSocketClient)  an eighth, at most 512 MiB

 Five eighths in all, three left for the program. On a machine of 8 GiB or
 more without a smaller group the caps hold.

 Any thread. The reading is made once, when first asked for, and kept: a
 group's limit changed during the run is not followed.
*/
class ProcessMemory {
public:
    /*! What part of the process's memory a default bound takes: one part in parts of it, at most most bytes. */
    struct Share {
        int64 parts;
        int64 most;
    };

    /*! The bytes of the machine's memory; 0 when it does not tell. */
    static int64 machineBytes();

    /*!
     The smallest memory limit of groups and the groups above them up to
     their hierarchies' mounts, in bytes; 0 when none is limited. A file
     that is missing, says "max" or holds anything but a positive whole
     number limits nothing (the first version's "unlimited", a number near
     the largest there is, stays a number: the machine is smaller).
    */
    static int64 controlGroupLimit(const ControlGroups& groups);

    /*! The smaller of machine and groupLimit, either 0 when unknown; 0 when both are. */
    static int64 smallerKnown(int64 machine, int64 groupLimit);

    /*! The one reading, made when first asked for: the machine's bytes, its groups' limit and the smaller of them. */
    struct Reading {
        int64 machine;
        int64 groupLimit;
        int64 process;
    };
    static const Reading& reading();

    /*!
     A reading as the start's log line tells it: "<process> of memory (the
     machine <machine>, its control group <limit>)", each in whole MiB or
     "unknown", and the group "unlimited" when it has no limit: none was
     found, or it is the first version's "unlimited", a number past any
     machine's memory.
    */
    static std::string describe(const Reading& reading);

    /*! The bytes this process has: reading().process; 0 when unknown. */
    static int64 bytes();

    /*! share of processBytes: processBytes / parts, at most share.most; share.most when processBytes is unknown (0). */
    static int64 shareOf(const Share& share, int64 processBytes);

    /*! share of bytes(). */
    static int64 shareOf(const Share& share);
};

} // namespace platform

#endif
