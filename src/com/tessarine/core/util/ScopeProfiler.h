#ifndef COM_TESSARINE_CORE_UTIL_SCOPEPROFILER_H
#define COM_TESSARINE_CORE_UTIL_SCOPEPROFILER_H

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ScopeProfiler
 Marks the begin and the end of a scope named by a static text in the trace
 log, while tracing is on; the end is marked also when an exception leaves the scope.
*/
class ScopeProfiler {
public:
    explicit ScopeProfiler(const char* name);
    ~ScopeProfiler();

    ScopeProfiler(const ScopeProfiler&) = delete;
    ScopeProfiler& operator=(const ScopeProfiler&) = delete;

private:
    const char* name;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
