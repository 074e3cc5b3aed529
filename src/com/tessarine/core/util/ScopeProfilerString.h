#ifndef COM_TESSARINE_CORE_UTIL_SCOPEPROFILERSTRING_H
#define COM_TESSARINE_CORE_UTIL_SCOPEPROFILERSTRING_H

#include <string>

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ScopeProfilerString
 Marks the begin and the end of a scope in the trace log, like ScopeProfiler,
 for a name that is made at run time (it keeps its own copy).
*/
class ScopeProfilerString {
public:
    explicit ScopeProfilerString(const std::string& name);
    ~ScopeProfilerString();

    ScopeProfilerString(const ScopeProfilerString&) = delete;
    ScopeProfilerString& operator=(const ScopeProfilerString&) = delete;

private:
    std::string name;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
