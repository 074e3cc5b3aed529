/*
 * Gives the interface its virtual destructor, so sources can be destroyed through it.
 */
#include "platform/MainLoopSource.h"

namespace platform {

MainLoopSource::~MainLoopSource() = default;

} // namespace platform
