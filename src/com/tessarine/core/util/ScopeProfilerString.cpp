/*
 * Writes a 'B' and an 'E' event around the object's life. The flag is tested both times, so
 * switching tracing in between leaves one of the two without its partner.
 */
#include "com/tessarine/core/util/ScopeProfilerString.h"

#include "com/tessarine/core/util/TraceLog.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

ScopeProfilerString::ScopeProfilerString(const std::string& name) : name(name) {
    if (TraceLog::enabled) {
        TraceLog::addEventWithString('B', this->name);
    }
}

ScopeProfilerString::~ScopeProfilerString() {
    if (TraceLog::enabled) {
        TraceLog::addEventWithString('E', name);
    }
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
