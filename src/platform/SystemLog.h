#ifndef PLATFORM_SYSTEMLOG_H
#define PLATFORM_SYSTEMLOG_H

#include <string>

namespace platform {

/*!
 @class SystemLog
 The operating system's log (syslog on Linux).
*/
class SystemLog {
public:
    /*! Writes one message, as data, with a syslog priority (3 error ... 7 debug); all priorities pass. */
    static void write(int priority, const std::string& message);
};

} // namespace platform

#endif
