#ifndef COM_TESSARINE_CORE_UTIL_SCHEDULER_H
#define COM_TESSARINE_CORE_UTIL_SCHEDULER_H

#include <boost/function.hpp>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class Scheduler
 The one way work moves between threads. All script, UI and GL work happens
 on the main thread; a function can be posted to it after a delay (and
 cancelled by its task id), run on it while the caller waits, or run on a new
 background thread. Every operation may be called from any thread.
*/
class Scheduler {
public:
    typedef boost::function<void()> Call;

    virtual ~Scheduler();

    /*!
     Runs call on the main thread after at least delay milliseconds, never
     inside this call (a delay of 0 runs it on a later pass of the main loop).
     Answers a new task id: ids start at 1 and grow by 1 per call in the
     process; 0 is never an id.
    */
    virtual uint64 callFunctionAfterDelay(const Call& call, uint64 delay) = 0;

    /*!
     Runs call on the main thread and returns once it has run; on the main
     thread it runs at once. Once the main loop has finished for good, call
     does not run: the caller is told with a warning and returns.
    */
    virtual void callFunctionOnMainThread(const Call& call) = 0;

    /*!
     Runs call on a new thread and returns at once. The flag and the thread
     name are hints only. Once the application has ended, call is refused with
     a warning.
    */
    virtual void callFunctionInBackground(const Call& call, bool flag, const std::string& threadName) = 0;

    /*!
     On the main thread, runs the calls that other threads are waiting for in
     callFunctionOnMainThread, and answers whether any ran; elsewhere does
     nothing and answers false. A main thread that waits for another thread
     calls this while it waits, so that the two never wait for each other.
    */
    virtual bool runCallsWaitingForMainThread() = 0;

    /*!
     Withdraws a pending delayed call so that it never runs, and answers true.
     Answers false for 0, and false with a warning for an id that is not
     pending (never issued, already run or already cancelled).
    */
    virtual bool cancelFunctionCallAfterDelay(uint64 id) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<Scheduler> SPScheduler;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
