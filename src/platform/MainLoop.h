#ifndef PLATFORM_MAINLOOP_H
#define PLATFORM_MAINLOOP_H

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

class MainLoopSource;

/*!
 @class MainLoop
 The main thread's event loop: everything asynchronous in the system runs
 here, one task at a time. Tasks are timers ordered by due time (a task posted
 without delay is a timer due now); any thread may add or cancel them, and
 adding one wakes the loop. A task never runs inside the call that adds it:
 each pass of the loop runs the tasks that were due when the pass began, so
 tasks added meanwhile wait for the next pass. Further sources (sockets, the
 frame clock, other libraries' loops) plug in as MainLoopSources.

 Due times are read from platform::Clock. When that clock is virtual the
 loop never sleeps for a timer, since time passes only when something on the
 loop's thread advances it (the frame driver); the time-outs of runUntil are
 still measured on the system's clock. A loop told to advance virtual time
 when idle moves it on itself when nothing else would
 (setAdvancesVirtualTimeWhenIdle).

 Tasks should not throw; whoever hands the loop outside code guards it. A
 task that throws anyway does not cost the others of its pass: they run, then
 the first exception leaves the pass.
*/
class MainLoop {
public:
    typedef std::function<void()> Task;
    typedef uint64 TimerId;

    /*!
     @class Activity
     What the loop's thread is busy with while this scope lasts ("a script
     (timer)", "a synchronous request to ..."), for whoever watches that
     thread from another (describeActivities). Scopes nest. Loop thread only.
    */
    class Activity {
    public:
        Activity(MainLoop& loop, const std::string& description);
        /*! Described as "what (name)"; both texts must outlive the scope, which copies neither. */
        Activity(MainLoop& loop, const char* what, const char* name);
        ~Activity();

        Activity(const Activity&) = delete;
        Activity& operator=(const Activity&) = delete;

        std::string describe() const;

    private:
        void begin();

        MainLoop& loop;
        const std::string description;
        const char* const what;
        const char* const name;
    };

    /*! A loop whose thread is the calling thread. */
    MainLoop();
    ~MainLoop();

    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    /*! The program's main loop, made on first use; its thread is the thread that first asks for it. */
    static MainLoop& getMain();

    /*! True on the thread that runs this loop. */
    bool isLoopThread() const;

    /*!
     Runs task on the loop's thread on a later pass and answers true; answers
     false, and drops task, once the loop has finished. Any thread.
    */
    bool post(const Task& task);

    /*!
     Runs task on the loop's thread once delay nanoseconds have passed. Answers
     the timer's id, never 0; once the loop has finished, answers 0 and drops
     task. Any thread.
    */
    TimerId addTimer(int64 delayNanoseconds, const Task& task);

    /*! Withdraws a timer that has not run yet and answers true; false when it ran or never existed. Any thread. */
    bool cancelTimer(TimerId id);

    /*! Adds or removes a source. Loop thread only; the loop does not own it. */
    void addSource(MainLoopSource* source);
    void removeSource(MainLoopSource* source);

    /*!
     While on, a loop on virtual time that would wait with nothing to do but
     a timer sleeps for as long as the timer is ahead on the virtual clock,
     then moves the clock to that timer's due time, so that its delayed calls
     still run, in order and at their virtual times, when nothing drives the
     clock (no frames). Anything else to do first keeps the clock where it
     is: a source that wants to run at once (running frames), a ready
     descriptor, a wake-up. With no timer the loop waits as usual. Off until
     set; runUntilIdle never moves the clock. Loop thread only.
    */
    void setAdvancesVirtualTimeWhenIdle(bool advances);

    /*! Runs passes, sleeping while nothing is due, until stop is called. Loop thread only. */
    void run();

    /*! Makes run return after its current pass. Any thread. */
    void stop();

    /*!
     Ends the loop for good, when the program's run is over: the tasks still
     waiting are dropped without running, and every later post or timer is
     refused. Loop thread only.
    */
    void finish();

    /*! True once finish was called. Any thread. */
    bool isFinished() const;

    /*!
     Asks the program to end, for good: from now on isEndRequested answers
     true and getEndRequestDescriptor stays readable, so that a blocking wait
     on the loop's thread (which no pass of the loop would interrupt) gives
     up. Any thread; safe in a signal handler (it only stores and writes).
     Ending the loop itself is still stop's business.
    */
    void requestEnd();

    /*! True once requestEnd was called. Any thread. */
    bool isEndRequested() const;

    /*! A descriptor to poll for reading beside what a blocking wait waits for: readable once the end is requested. */
    int getEndRequestDescriptor() const;

    /*! How many passes the loop has begun; it rises while the loop's thread keeps coming back. Any thread. */
    uint64 getPassCount() const;

    /*! True while the loop's thread sleeps in the loop waiting for something to do. Any thread. */
    bool isWaiting() const;

    /*!
     The Activity scopes open now, outermost first, joined by ", then ";
     empty when none is. since is set to when the outermost one began
     (Clock::systemMonotonicNanoseconds), or 0. Any thread.
    */
    std::string describeActivities(int64& since) const;

    /*! Runs passes while something is due now, then returns. Loop thread only. */
    void runUntilIdle();

    /*!
     Runs passes, sleeping while nothing is due, until done answers true or
     timeout nanoseconds have passed on the system's clock; answers done's last answer. Loop thread only.
    */
    bool runUntil(const std::function<bool()>& done, int64 timeoutNanoseconds);

private:
    typedef std::pair<int64, TimerId> Key; // due time, then the order of adding

    // One pass: waits up to maxWait nanoseconds for something to be due, then runs what is due. Answers whether
    // anything ran.
    bool iterate(int64 maxWaitNanoseconds);
    std::vector<Task> takeDueTasks(int64 now);
    static void runTasks(const std::vector<Task>& tasks);
    int64 nanosecondsUntilNextTimer(int64 now);
    // The due time of the first timer when it lies ahead of the virtual clock; false on the system's clock or
    // when there is none.
    bool nextVirtualTimer(int64& due);
    void wait(int64 maxWaitNanoseconds);
    void wake();

    const std::thread::id loopThread;
    const int wakeDescriptor;
    mutable std::mutex mutex;
    std::map<Key, Task> timers;
    std::map<TimerId, Key> timerKeys;
    TimerId lastTimerId;
    bool stopRequested;
    bool finished;
    bool advancesVirtualTimeWhenIdle;
    std::vector<MainLoopSource*> sources;

    const int endDescriptor;
    std::atomic<bool> endRequested;
    std::atomic<uint64> passes;
    std::atomic<bool> waiting;
    mutable std::mutex activityMutex;
    std::vector<const Activity*> activities;
    int64 activitiesSince;

    // The vectors a pass's wait fills, kept from pass to pass so that a steady loop allocates nothing; a pass
    // run from inside a source's dispatch (a nested wait) takes the next set.
    struct PassBuffers;
    std::vector<std::unique_ptr<PassBuffers>> passBuffers;
    size_t passDepth;
};

} // namespace platform

#endif
