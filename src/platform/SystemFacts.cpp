#include "platform/SystemFacts.h"

#include <limits.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

std::string SystemFacts::getMachine() {
    struct utsname names;
    if (uname(&names) != 0) {
        return std::string();
    }
    return names.machine;
}

std::string SystemFacts::getHostName() {
    // A truncated name may come back without its terminator.
    char name[HOST_NAME_MAX + 2] = {};
    if (gethostname(name, sizeof(name) - 1) != 0) {
        return std::string();
    }
    return name;
}

} // namespace platform
