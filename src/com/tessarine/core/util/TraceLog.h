#ifndef COM_TESSARINE_CORE_UTIL_TRACELOG_H
#define COM_TESSARINE_CORE_UTIL_TRACELOG_H

#include <atomic>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class TraceLog
 A ring of timed begin ('B') and end ('E') marks of named scopes, for
 profiling. Recording is off unless `enabled` is set, and call sites test it
 themselves before every call, so that tracing costs nothing while it is off.
 The ring holds at most `capacity` records and then overwrites the oldest; with
 a capacity of 0 nothing is recorded.
*/
class TraceLog {
public:
    struct Record {
        char phase = 0;
        uint16 thread = 0; // low 16 bits of the kernel's thread id
        int64 time = 0;    // monotonic clock, nanoseconds
        const char* name = nullptr;
        std::string nameText; // the name when it is not a static text
    };

    /*! The switch that every call site tests; off when the program starts. */
    static std::atomic<bool> enabled;

    /*! Records a mark named by a static text. */
    static void addEvent(char phase, const char* name);

    /*! Records a mark named by a copy of name. */
    static void addEventWithString(char phase, const std::string& name);

    /*! Empties the ring and sets how many records it may hold. */
    static void setCapacity(uint32 capacity);

    /*! A copy of the ring's records, in storage order. */
    static std::vector<Record> getRecords();
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
