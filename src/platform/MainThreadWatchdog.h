#ifndef PLATFORM_MAINTHREADWATCHDOG_H
#define PLATFORM_MAINTHREADWATCHDOG_H

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/NumberTypes.h"

namespace platform {

class MainLoop;

/*!
 @class MainThreadWatchdog
 Watches the main loop's thread from a thread of its own, so that a main
 thread stuck in a script or a blocking wait neither goes unnoticed nor
 keeps the program from ending:

 - when the loop's thread has neither begun a pass nor slept in the loop for
   Settings::notRespondingAfter, notResponding hears it once (again only
   after the thread has come back);
 - once the program is asked to end (signalArrived), the main thread has
   Settings::endGrace to reach the orderly end (endReached). When it does
   not, or when a second signal comes first, or when after reaching it the
   thread spends endGrace in one script or blocking wait, the end is forced:
   saves in progress (SaveTemporaryFile) are let finish, for at most
   Settings::savesWait, then forcedEnd hears what was still running and
   Settings::end ends the process as the signal would have.

 The reports run on the watchdog's thread, and must not wait for anything the
 main thread may hold: a main thread stuck in a write to a full pipe holds
 standard output's lock (see Logger::logWithoutWaiting). The loop must
 outlive this object.
*/
class MainThreadWatchdog {
public:
    /*! How long the loop's thread may stay away before it is "not responding". */
    static const int64 NOT_RESPONDING_AFTER = 5000000000LL;
    /*! How long the main thread has to reach the orderly end once asked. */
    static const int64 END_GRACE = 2000000000LL;
    /*! How long a forced end waits for the saves in progress. */
    static const int64 SAVES_WAIT = 10000000000LL;

    struct Settings {
        Settings();

        /*! Nanoseconds. */
        int64 notRespondingAfter;
        int64 endGrace;
        int64 savesWait;
        /*! Told, with the text to log, that the main thread is not responding. */
        std::function<void(const std::string& message)> notResponding;
        /*! Told, with the text to log, that the end is forced now; end follows. */
        std::function<void(const std::string& message)> forcedEnd;
        /*!
         Ends the process; by default by the signal's own default action (the
         status a signal gives), flushing no stream.
        */
        std::function<void(int signal)> end;
    };

    /*! Starts watching loop. */
    MainThreadWatchdog(MainLoop& loop, const Settings& settings);

    /*! Stops watching; a forced end not yet under way no longer comes. */
    ~MainThreadWatchdog();

    MainThreadWatchdog(const MainThreadWatchdog&) = delete;
    MainThreadWatchdog& operator=(const MainThreadWatchdog&) = delete;

    /*! The program was asked to end by signal. Any thread; safe in a signal handler. */
    void signalArrived(int signal);

    /*! The main thread has reached the orderly end. Any thread. */
    void endReached();

private:
    void watch();
    // Why the end is to be forced now, or empty.
    std::string reasonToForce(int64 now, int64 requestedAt);
    void force(const std::string& reason);
    // Sleeps until woken or timeout nanoseconds have passed.
    void sleep(int64 timeout);

    MainLoop& loop;
    const Settings settings;
    int wakeRead;
    int wakeWrite;
    std::atomic<bool> stopping;
    std::atomic<int> signals;
    std::atomic<int> lastSignal;
    std::atomic<bool> reached;
    std::thread thread;
};

} // namespace platform

#endif
