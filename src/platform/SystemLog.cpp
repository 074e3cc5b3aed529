/*
 * Passes each message straight to syslog, unfiltered.
 */
#include "platform/SystemLog.h"

#include <syslog.h>

namespace platform {

void SystemLog::write(int priority, const std::string& message) {
    // The mask is process-wide; this undoes any narrower one.
    setlogmask(~0);
    syslog(priority, "%s", message.c_str());
}

} // namespace platform
