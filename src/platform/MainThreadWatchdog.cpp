/*
 * Polls a pipe on a second thread and judges, at each look, whether the loop's thread still comes
 * back and whether the program must be ended by force. Other threads and signal handlers only
 * store atomics; signalArrived and the destructor also write a byte that cuts the current sleep
 * short. Until a signal is counted, the watching thread only reports a stuck loop. From then on
 * reasonToForce decides at each look, and force waits for saves, reports and ends the process. The
 * pipe must outlive the thread, hence the order in the constructor and destructor.
 */
#include "platform/MainThreadWatchdog.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/SaveTemporaryFile.h"
#include "platform/TerminationSignals.h"

namespace platform {

namespace {

// How often the watchdog looks at the main thread when nothing wakes it.
const int64 WATCHDOG_LOOK_EVERY = 100000000LL;
const int64 WATCHDOG_SAVE_LOOK_EVERY = 10000000LL;

// Uses %g to drop trailing zeros: 5000000000 gives "5" and 2500000000 gives "2.5".
std::string watchdogSeconds(int64 nanoseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(nanoseconds) / 1e9);
    return text;
}

// Flushes no stream: a main thread stuck in a write to a full pipe holds that stream's lock for good, and the log
// flushes every line as it writes it anyway.
void endBySignal(int signal) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // raise signals the calling thread, so unblocking the signal in this thread's mask is enough;
    // while blocked it would merely stay pending and _exit would end the process with an ordinary
    // status.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal); // a signal whose default is not to end the process
}

} // namespace

// The initialisers in the class are only declarations; binding a constant to a reference needs
// these definitions.
const int64 MainThreadWatchdog::NOT_RESPONDING_AFTER;
const int64 MainThreadWatchdog::END_GRACE;
const int64 MainThreadWatchdog::SAVES_WAIT;

MainThreadWatchdog::Settings::Settings()
    : notRespondingAfter(NOT_RESPONDING_AFTER), endGrace(END_GRACE), savesWait(SAVES_WAIT), end(endBySignal) {
}

MainThreadWatchdog::MainThreadWatchdog(MainLoop& loop, const Settings& settings)
    : loop(loop), settings(settings), wakeRead(-1), wakeWrite(-1), stopping(false), signals(0), lastSignal(0),
      reached(false) {
    // Non-blocking at both ends: a signal handler must not hang on a full pipe, and the draining
    // read in sleep ends when the pipe is empty.
    int descriptors[2];
    if (pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("No pipe for the main thread's watchdog: ") + std::strerror(errno));
    }
    wakeRead = descriptors[0];
    wakeWrite = descriptors[1];
    // Started last, because watch uses the descriptors and atomics at once.
    thread = std::thread([this]() {
        // The thread that waits here is the one the program's ending signals reach (see TerminationSignals).
        TerminationSignals::takeOnThisThread();
        watch();
    });
}

MainThreadWatchdog::~MainThreadWatchdog() {
    // Set before the byte is written, so that the woken thread already sees it; the join comes
    // before the closes, so that the thread never polls a closed descriptor.
    stopping.store(true);
    const char byte = 0;
    ssize_t written = write(wakeWrite, &byte, 1);
    (void)written;
    thread.join();
    close(wakeRead);
    close(wakeWrite);
}

void MainThreadWatchdog::signalArrived(int signal) {
    // A handler may interrupt code that is about to read errno, which write can change.
    const int savedErrno = errno;
    // Stored before the count rises: whoever sees a nonzero count also finds a signal number here.
    lastSignal.store(signal);
    ++signals;
    const char byte = 0;
    // A full pipe already holds a wake-up.
    ssize_t written = write(wakeWrite, &byte, 1);
    (void)written;
    errno = savedErrno;
}

void MainThreadWatchdog::endReached() {
    // Wakes nobody; the watching thread notices at its next look.
    reached.store(true);
}

void MainThreadWatchdog::watch() {
    uint64 lastPasses = loop.getPassCount();
    int64 cameBack = Clock::systemMonotonicNanoseconds();
    bool warned = false;
    int64 requestedAt = -1;
    while (!stopping.load()) {
        sleep(WATCHDOG_LOOK_EVERY);
        if (stopping.load()) {
            return;
        }
        const int64 now = Clock::systemMonotonicNanoseconds();
        const uint64 passes = loop.getPassCount();
        // A loop asleep in its own wait begins no passes yet is not stuck, so it counts as having
        // come back. With a limit of 5 s and the last return seen at 20 s, the first look from 25
        // s on warns, once until the thread returns.
        if (passes != lastPasses || loop.isWaiting()) {
            lastPasses = passes;
            cameBack = now;
            warned = false;
        } else if (!warned && now - cameBack >= settings.notRespondingAfter) {
            warned = true;
            int64 since = 0;
            const std::string running = loop.describeActivities(since);
            if (settings.notResponding) {
                settings.notResponding("The main thread has not come back for " +
                                       watchdogSeconds(settings.notRespondingAfter) +
                                       " seconds: the program is not responding" +
                                       (running.empty() ? std::string(".") : " (busy with " + running + ")."));
            }
        }
        if (signals.load() == 0) {
            continue;
        }
        if (requestedAt < 0) {
            // The grace runs from the first look that finds a signal; -1 means none was found yet.
            requestedAt = now;
        }
        const std::string reason = reasonToForce(now, requestedAt);
        if (!reason.empty()) {
            force(reason);
            return;
        }
    }
}

std::string MainThreadWatchdog::reasonToForce(int64 now, int64 requestedAt) {
    // Comes first, so a second signal cuts short any grace, even when both arrived before the
    // first look.
    if (signals.load() > 1) {
        return "asked again before the orderly end was done";
    }
    if (!reached.load()) {
        return now - requestedAt >= settings.endGrace
                   ? "the main thread did not reach the orderly end within " + watchdogSeconds(settings.endGrace) +
                         " seconds"
                   : std::string();
    }
    int64 since = 0;
    const std::string running = loop.describeActivities(since);
    // Counts from the later of the request and the start of the outermost activity. With a grace
    // of 2 s and a request at 10 s, a script begun at 1 s is forced from 12 s, one begun at 11 s
    // from 13 s. With no activity open, the orderly end may take as long as it needs.
    if (!running.empty() && now - std::max(since, requestedAt) >= settings.endGrace) {
        return "the orderly end was held up for " + watchdogSeconds(settings.endGrace) + " seconds";
    }
    return std::string();
}

void MainThreadWatchdog::force(const std::string& reason) {
    // A save replaces its file whole, but one let finish keeps what the game meant to store.
    const int64 savesDeadline = Clock::systemMonotonicNanoseconds() + settings.savesWait;
    while (SaveTemporaryFile::countInProgress() > 0 && Clock::systemMonotonicNanoseconds() < savesDeadline) {
        sleep(WATCHDOG_SAVE_LOOK_EVERY);
        if (stopping.load()) {
            return; // the orderly end got there meanwhile
        }
    }
    // Read after the wait, so a signal that came meanwhile is the one the process ends by.
    const int signal = lastSignal.load();
    int64 since = 0;
    const std::string running = loop.describeActivities(since);
    if (settings.forcedEnd) {
        settings.forcedEnd("The program ends by force on signal " + std::to_string(signal) + " (" + reason +
                           "); still running on the main thread: " +
                           (running.empty() ? std::string("work outside any script or request") : running) + ".");
    }
    if (settings.end) {
        settings.end(signal);
    }
}

void MainThreadWatchdog::sleep(int64 timeout) {
    pollfd wake = {wakeRead, POLLIN, 0};
    // poll takes milliseconds: 100000000 becomes 100, and anything under 1000000 becomes 0, which
    // does not sleep at all.
    const int ready = poll(&wake, 1, static_cast<int>(timeout / 1000000));
    // Empties the pipe, or the next poll would return at once. Merging several bytes into one
    // wake-up loses nothing, as signals keeps the count.
    if (ready > 0) {
        char bytes[64];
        while (read(wakeRead, bytes, sizeof bytes) > 0) {
        }
    }
}

} // namespace platform
