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
 calls each get a new thread. Every call runs guarded: an exception that
 escapes a function is logged and the loop or thread goes on.
*/
class IOSScheduler : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::Scheduler {
    QPLX_CLASS_OBJECT
public:
    IOSScheduler();
    /*! Withdraws the calls still pending: none of them runs after the scheduler is gone. */
    ~IOSScheduler() override;

    uint64 callFunctionAfterDelay(const Call& call, uint64 delay) override;
    void callFunctionOnMainThread(const Call& call) override;
    void callFunctionInBackground(const Call& call, bool flag, const std::string& threadName) override;
    bool cancelFunctionCallAfterDelay(uint64 id) override;

    /*! Runs call, logging any exception that escapes it instead of passing it on. */
    static void callGuarded(const Call& call);

private:
    struct PendingCalls;

    platform::MainLoop& loop;
    // Shared with the loop's timers, which may outlive a call's scheduler only to find the call withdrawn.
    const std::shared_ptr<PendingCalls> pending;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
