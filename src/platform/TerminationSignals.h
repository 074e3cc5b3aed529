#ifndef PLATFORM_TERMINATIONSIGNALS_H
#define PLATFORM_TERMINATIONSIGNALS_H

#include <signal.h>

#include <functional>

#include "platform/MainLoopSource.h"

namespace platform {

class MainLoop;
class MainThreadWatchdog;

/*!
 @class TerminationSignals
 Turns SIGINT, SIGTERM and SIGHUP into a "terminate requested" callback on
 the main loop, so that the program ends through its orderly path instead of dying
 where it stands. The signal handler only writes to a pipe that the loop
 watches (the self-pipe way), so it works whichever thread the signal hits.
 It also requests the loop's end at once (MainLoop::requestEnd), so that a
 blocking wait on the loop's thread gives up, and tells the watchdog, if
 given one, which forces the end when the loop's thread does not come to it.
 No other signal is touched (the script engine takes SIGSEGV, SIGBUS and
 SIGUSR1 for itself).

 One instance at a time; made, used and destroyed on the main loop's thread.
 While it lives, the three signals no longer end the program by themselves.
 A signal that is ignored when the instance is made (`nohup` ignores SIGHUP,
 a shell's background job SIGINT) is left ignored: it ends nothing.

 The program holds the three signals back from its threads but two that
 wait for them (holdBackFromEveryThread): the watchdog's, always, and the
 main loop's, while it waits in the loop (maskWhileWaiting). The kernel may
 hand a signal sent to the process to any thread that takes it, and one
 handed to a thread in the middle of its exit can be lost (the thread
 sanitizer's run time drops it). One the main thread sends itself (raise)
 is handled at its next wait.
*/
class TerminationSignals : public MainLoopSource {
public:
    /*!
     Installs the handlers. onTerminate runs on loop after each arrival of a
     signal (several signals arriving before the loop looks count as one).
     watchdog, when not null, hears every signal as it arrives and must
     outlive this object. Throws std::logic_error when another instance exists.
    */
    TerminationSignals(MainLoop& loop, const std::function<void()>& onTerminate,
                       MainThreadWatchdog* watchdog = nullptr);

    /*!
     Puts back the handlers that were there before, and returns once no
     handler runs any more on any thread: the watchdog may go right after.
    */
    ~TerminationSignals() override;

    /*!
     Holds the three signals back from the calling thread, and so from every
     thread it starts from now on: they stay pending until a thread that
     takes them on runs their handler. Called by the program's main thread
     before any other thread exists. A child process inherits the hold: the
     opener of URLs is started with a mask of its own, and the web views'
     page processes, which keep it, end with the program's connection to
     them, however the program ends.
    */
    static void holdBackFromEveryThread();

    /*! Lets the three signals reach the calling thread again. */
    static void takeOnThisThread();

    /*! The calling thread's signal mask without the three signals: the one to wait with (ppoll). */
    static sigset_t maskWhileWaiting();

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    int64 prepare(std::vector<pollfd>& fds) override;
    void dispatch(const std::vector<pollfd>& fds) override;

private:
    MainLoop& loop;
    const std::function<void()> onTerminate;
    int readDescriptor;
    int writeDescriptor;
};

} // namespace platform

#endif
