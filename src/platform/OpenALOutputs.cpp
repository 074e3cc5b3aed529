#include "platform/OpenALOutputs.h"

#include <stdlib.h>

#include "platform/OwnEnvironment.h"

namespace platform {

void OpenALOutputs::lookForNone() {
    // OpenAL Soft reads the list of outputs to try from this variable when it starts; "null" is its output that
    // plays nowhere. An existing value is the user's and stays.
    OwnEnvironment::setUnlessGiven("ALSOFT_DRIVERS", "null");
}

void OpenALOutputs::printNothing() {
    // Read once, at the library's first call. A log file of the user's takes the lines at the library's own level.
    if (getenv("ALSOFT_LOGFILE") == nullptr) {
        OwnEnvironment::setUnlessGiven("ALSOFT_LOGLEVEL", "0");
    }
}

} // namespace platform
