/*
 * Writes a 'B' event on construction and an 'E' event on destruction while tracing is on. Only the
 * name's pointer is kept, so the text must outlive the object.
 */
#include "com/tessarine/core/util/ScopeProfiler.h"

#include "com/tessarine/core/util/TraceLog.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

ScopeProfiler::ScopeProfiler(const char* name) : name(name) {
    if (TraceLog::enabled) {
        TraceLog::addEvent('B', name);
    }
}

ScopeProfiler::~ScopeProfiler() {
    if (TraceLog::enabled) {
        TraceLog::addEvent('E', name);
    }
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
