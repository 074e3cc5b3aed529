#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/MainLoop.h"
#include "platform/MainThreadWatchdog.h"

namespace platform {

namespace {

// SIGHUP comes when the terminal a run was started from closes, or from a service manager: an end like the others.
const int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};
const size_t handledSignalCount = sizeof handledSignals / sizeof handledSignals[0];

// The pipe's writing end for the handler; -1 while no instance exists.
std::atomic<int> signalPipe(-1);
// The instance's loop and watchdog, for the handler; set while the instance exists.
std::atomic<MainLoop*> signalLoop(nullptr);
std::atomic<MainThreadWatchdog*> signalWatchdog(nullptr);
// How many handlers are running now, on any thread. A handler counts itself in before it reads the three above, so
// once the instance has cleared them and seen this at 0, no handler still holds what it is about to free.
std::atomic<int> handlersRunning(0);
struct sigaction previousActions[handledSignalCount];
// Which of the signals the instance took over: one the program was started with ignored (nohup, a service manager)
// stays ignored, as the one who started it asked.
bool takenOver[handledSignalCount];

extern "C" void onSignal(int signal) {
    const int savedErrno = errno; // the interrupted code may be about to read it
    ++handlersRunning;
    const int descriptor = signalPipe.load();
    if (descriptor >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a request that the loop will see.
        ssize_t written = write(descriptor, &byte, 1);
        (void)written;
    }
    if (MainLoop* const loop = signalLoop.load()) {
        loop->requestEnd();
    }
    if (MainThreadWatchdog* const watchdog = signalWatchdog.load()) {
        watchdog->signalArrived(signal);
    }
    --handlersRunning;
    errno = savedErrno;
}

sigset_t endingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : handledSignals) {
        sigaddset(&signals, signal);
    }
    return signals;
}

} // namespace

void TerminationSignals::holdBackFromEveryThread() {
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void TerminationSignals::takeOnThisThread() {
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

sigset_t TerminationSignals::maskWhileWaiting() {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    for (const int signal : handledSignals) {
        sigdelset(&mask, signal);
    }
    return mask;
}

TerminationSignals::TerminationSignals(MainLoop& loop, const std::function<void()>& onTerminate,
                                       MainThreadWatchdog* watchdog)
    : loop(loop), onTerminate(onTerminate), readDescriptor(-1), writeDescriptor(-1) {
    int descriptors[2];
    if (pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("No pipe for the termination signals: ") + std::strerror(errno));
    }
    int expected = -1;
    if (!signalPipe.compare_exchange_strong(expected, descriptors[1])) {
        close(descriptors[0]);
        close(descriptors[1]);
        throw std::logic_error("Only one TerminationSignals may exist at a time");
    }
    readDescriptor = descriptors[0];
    writeDescriptor = descriptors[1];
    signalLoop.store(&loop);
    signalWatchdog.store(watchdog);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // other threads' system calls go on undisturbed
    for (size_t i = 0; i < handledSignalCount; ++i) {
        sigaction(handledSignals[i], nullptr, &previousActions[i]);
        takenOver[i] = previousActions[i].sa_handler != SIG_IGN;
        if (takenOver[i]) {
            sigaction(handledSignals[i], &action, nullptr);
        }
    }
    loop.addSource(this);
}

TerminationSignals::~TerminationSignals() {
    loop.removeSource(this);
    for (size_t i = 0; i < handledSignalCount; ++i) {
        if (takenOver[i]) {
            sigaction(handledSignals[i], &previousActions[i], nullptr);
        }
    }
    // A signal that arrived on another thread just before the handlers went back may still be in the handler there,
    // about to use the pipe, the loop or the watchdog: it is waited for. A handler is a few system calls long.
    signalWatchdog.store(nullptr);
    signalLoop.store(nullptr);
    signalPipe.store(-1);
    while (handlersRunning.load() != 0) {
        sched_yield();
    }
    close(writeDescriptor);
    close(readDescriptor);
}

int64 TerminationSignals::prepare(std::vector<pollfd>& fds) {
    fds.push_back({readDescriptor, POLLIN, 0});
    return -1;
}

void TerminationSignals::dispatch(const std::vector<pollfd>& fds) {
    if (fds.empty() || (fds[0].revents & POLLIN) == 0) {
        return;
    }
    bool arrived = false;
    unsigned char bytes[64];
    ssize_t count;
    while ((count = read(readDescriptor, bytes, sizeof bytes)) > 0) {
        arrived = true;
    }
    if (arrived && onTerminate) {
        onTerminate();
    }
}

} // namespace platform
