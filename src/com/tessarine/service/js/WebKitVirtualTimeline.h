#ifndef COM_TESSARINE_SERVICE_JS_WEBKITVIRTUALTIMELINE_H
#define COM_TESSARINE_SERVICE_JS_WEBKITVIRTUALTIMELINE_H

#include <JavaScriptCore/JavaScript.h>

#include <boost/function.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/Timer.h"
#include "com/tessarine/service/js/VirtualTimelineCallback.h"
#include "com/tessarine/service/js/utils/PropertyName.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class WebKitVirtualTimeline;
typedef std::shared_ptr<WebKitVirtualTimeline> SPWebKitVirtualTimeline;

/*!
 @class WebKitVirtualTimeline
 The only time game scripts see: timeouts, intervals, the animation frame
 and natively posted tasks all run from tick, once per displayed frame.

 Each tick advances virtual time by the measured frame time in whole
 milliseconds, clamped to 16..100 (17 on the first tick), so that timers
 behave after a stall and never run between frames. A tick runs, in this
 order: the tasks that wait for something a frame may bring, the pending
 animation frame, every timer with at most 8 ms left, in the order the
 timers were added, then at most one posted task: work the frame's script
 asked for (an image's load) starts in the same frame.

 The timers wait in the order they fall due, so that a tick's timer work is
 the timers it runs (and a lookup among the waiting ones): thousands of
 timers that are not due cost a frame nothing.

 Main thread only: tasks from other threads reach the main thread before
 postTask is called. Script exceptions in callbacks are logged and the
 tick goes on.
*/
class WebKitVirtualTimeline {
public:
    /*! Virtual milliseconds of the first tick. */
    static const int32 firstTickMs = 17;
    /*! The least a later tick advances. */
    static const int32 minimumTickMs = 16;
    /*! The most a later tick advances, however long the frame took. */
    static const int32 maximumTickMs = 100;
    /*! A timer with at most this many milliseconds left fires in the current tick. */
    static const int32 dueWithinMs = 8;

    /*! A running timeline calling its callbacks in context; its timer is the application's kind (Application::createTimer). */
    explicit WebKitVirtualTimeline(JSContextRef context);

    ~WebKitVirtualTimeline();

    WebKitVirtualTimeline(const WebKitVirtualTimeline&) = delete;
    WebKitVirtualTimeline& operator=(const WebKitVirtualTimeline&) = delete;

    /*!
     Adds a timer calling function once delayMs of virtual time have passed
     (repeatedly, every delayMs, when repeat is set) and answers its id. Ids
     count up from 1 and are never reused by this timeline. A timer added
     during a tick is first examined in the next one.
    */
    int32 addCallback(JSContextRef ctx, JSObjectRef function, int32 delayMs, bool repeat);

    /*! Removes the timer with id; an unknown id does nothing. A removed timer never runs again, even later in the current tick. */
    void removeCallback(int32 id);

    /*!
     Marks an animation frame as requested; the next tick calls the global
     "__requestAnimationFrame" (which the caller sets to the function) with
     the wall-clock time in epoch milliseconds. A second request before that
     tick replaces the first. function serves only as the mark.
    */
    void setAnimationFrameCallback(JSContextRef ctx, JSObjectRef function);

    /*! Drops the pending animation frame. */
    void clearAnimationFrameCallback();

    /*!
     Queues task to run after the frame's script, in this tick when posted by
     it, else in a later one; each tick runs at most one, oldest first.
    */
    void postTask(const boost::function0<void>& task);

    /*!
     postTask for a task that may no longer be wanted when its turn comes
     (the load of a src given again since): one for which wanted answers
     false then leaves the queue without running and without taking the
     tick's turn, and the next one is looked at.
    */
    void postTask(const boost::function0<void>& task, const std::function<bool()>& wanted);

    /*!
     Calls task in each tick from the next one, before the tick's script and
     posted task, until it answers true: work that waits for what a later frame may
     bring (a picture waiting for room in the game's memory budget) without
     taking the posted tasks' turn, one a tick. Such tasks run in the order
     they were added.
    */
    void postUntilDone(const std::function<bool()>& task);

    /*! While paused tick does nothing: timers keep their time, tasks and the animation frame wait. */
    void pause();
    void resume();
    bool isPaused() const;

    /*! Advances virtual time by one frame and runs what is due (see the class). */
    void tick();

    /*!
     Drops every queued task (those posted until done too), every timer and
     the pending animation frame (the global context is ending).
    */
    void clear();

    /*! How many times tick was called, paused or not: the number of the frame that runs. */
    uint64 getTickCount() const;

    /*! How many timers the last tick took up as due: the measure of its timer work, whatever the number waiting. */
    size_t timersTakenUpInLastTick() const;

private:
    // The virtual milliseconds this tick advances, from the timer's elapsed time.
    int32 measureDelta();
    void runUntilDoneTasks();
    // Takes the oldest posted task still wanted out of the queue, and those before it that are not; false when none.
    bool takeWantedTask(boost::function0<void>& task);
    void runAnimationFrame();
    // The time the animation frame's function is handed, in milliseconds.
    float64 animationFrameTimeMilliseconds() const;
    void runDueTimers();
    // Puts a registered timer in its place among the waiting ones.
    void schedule(const SPVirtualTimelineCallback& callback);

    int32 delta;
    int32 lastId;
    bool paused;
    JSContextRef context;
    JSObjectRef animationFrameCallback; // only its presence counts; never dereferenced
    const utils::PropertyName animationFrameName;
    com::tessarine::core::util::SPTimer timer;
    // The virtual milliseconds the timers have seen pass: the sum of the deltas of the ticks that ran them.
    int64 now;
    // The timers by id, and the same timers by (due, id): the first waiting are the first due.
    std::unordered_map<int32, SPVirtualTimelineCallback> callbacks;
    std::set<std::pair<int64, int32>> waiting;
    size_t takenUpInLastTick;
    // Each posted task with what tells whether it is still wanted (empty: always).
    std::deque<std::pair<boost::function0<void>, std::function<bool()>>> tasks;
    std::vector<std::function<bool()>> untilDone;
    // How many times clear ran: a pass over the tasks posted until done keeps none once the context ended during it.
    uint64 clears;
    uint64 ticks;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
