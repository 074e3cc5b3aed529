#include "platform/OpenALOutputs.h"

#include <stdlib.h>

namespace platform {

void OpenALOutputs::lookForNone() {
    // OpenAL Soft reads the list of outputs to try from this variable when it starts; "null" is its output that
    // plays nowhere. An existing value is the user's and stays.
    setenv("ALSOFT_DRIVERS", "null", 0);
}

} // namespace platform
