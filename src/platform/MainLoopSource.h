#ifndef PLATFORM_MAINLOOPSOURCE_H
#define PLATFORM_MAINLOOPSOURCE_H

#include <poll.h>

#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class MainLoopSource
 Something else the main loop waits for beside its own timers: file
 descriptors to watch (network sockets) or work that must run at least every
 so often (a frame clock, another library's event loop). Sources are added and
 removed on the loop's thread, and called only there.
*/
class MainLoopSource {
public:
    virtual ~MainLoopSource();

    /*!
     Before the loop sleeps: appends the descriptors to watch to fds and
     answers how long the loop may sleep for this source's sake, in
     nanoseconds (negative: as long as it likes).
    */
    virtual int64 prepare(std::vector<pollfd>& fds) = 0;

    /*! After the loop woke: fds holds what prepare asked for, with the events that arrived. */
    virtual void dispatch(const std::vector<pollfd>& fds) = 0;
};

} // namespace platform

#endif
