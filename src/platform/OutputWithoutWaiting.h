#ifndef PLATFORM_OUTPUTWITHOUTWAITING_H
#define PLATFORM_OUTPUTWITHOUTWAITING_H

#include <string>

namespace platform {

/*!
 @class OutputWithoutWaiting
 Writes to an open descriptor (standard output, a pipe, a socket, a file or a
 terminal) only as much as it takes at once, straight through the system: no
 stream and no lock of this process is involved, and nothing waits for a
 full pipe or socket, so a thread may call it whatever another thread holds
 or is blocked in. Any thread.
*/
class OutputWithoutWaiting {
public:
    /*!
     Writes text to descriptor, or as much of it as the output takes without
     waiting (nothing when it is full or closed). Answers whether all of it
     was written. Never raises SIGPIPE.
    */
    static bool write(int descriptor, const std::string& text);
};

} // namespace platform

#endif
