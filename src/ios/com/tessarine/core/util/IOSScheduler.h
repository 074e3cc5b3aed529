#ifndef IOS_COM_TESSARINE_CORE_UTIL_IOSSCHEDULER_H
#define IOS_COM_TESSARINE_CORE_UTIL_IOSSCHEDULER_H

#include <map>
#include <memory>
#include <mutex>

#include "com/tessarine/core/util/Scheduler.h"
#include "platform/MainLoop.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSScheduler
 The scheduler on the program's main loop. Delayed calls are timers of the
 main loop, kept in one table by their full task id until they run or are
 cancelled; a cancelled call never runs, wherever it was waiting. Background
 calls each get a new thread, and are counted while they run, so that the
 application's end can wait for them. Every call runs guarded: an exception
 that escapes a function is logged and the loop or thread goes on.

 Calls that another thread waits for in callFunctionOnMainThread wait in a
 queue of their own, which the main loop empties and which a main thread that
 is itself waiting for other threads empties too
 (runCallsWaitingForMainThread). Once the main loop has finished for good,
 such a call no longer waits for it.
*/
class IOSScheduler : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::Scheduler {
    QPLX_CLASS_OBJECT
public:
    /*! How long the application's end waits for its background calls, in milliseconds. */
    static const int64 BACKGROUND_CALLS_END_WAIT = 5000;

    /*! A scheduler on the program's main loop. */
    IOSScheduler();
    /*! A scheduler on loop, which must outlive it. */
    explicit IOSScheduler(platform::MainLoop& loop);
    /*! Withdraws the calls still pending: none of them runs after the scheduler is gone. */
    ~IOSScheduler() override;

    uint64 callFunctionAfterDelay(const Call& call, uint64 delay) override;
    void callFunctionOnMainThread(const Call& call) override;
    void callFunctionInBackground(const Call& call, bool flag, const std::string& threadName) override;
    bool cancelFunctionCallAfterDelay(uint64 id) override;
    bool runCallsWaitingForMainThread() override;

    /*!
     Ends the background calls, as the application's end does: refuses every
     later one with a warning, then waits up to timeoutMilliseconds for those
     still running, running meanwhile, on the main thread, the calls they wait
     for there. Past the time-out an error says how many still run, and this
     returns all the same. Answers whether all of them finished.
    */
    bool endBackgroundCalls(int64 timeoutMilliseconds = BACKGROUND_CALLS_END_WAIT);

    /*! Runs call, logging any exception that escapes it instead of passing it on. */
    static void callGuarded(const Call& call);

private:
    struct PendingCalls;
    struct MainThreadCalls;
    struct BackgroundCalls;

    platform::MainLoop& loop;
    // Shared with the loop's timers, which may outlive a call's scheduler only to find the call withdrawn.
    const std::shared_ptr<PendingCalls> pending;
    // Shared with the loop's tasks that empty the queue.
    const std::shared_ptr<MainThreadCalls> mainThreadCalls;
    // Shared with the background threads, which may outlive the scheduler.
    const std::shared_ptr<BackgroundCalls> backgroundCalls;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
