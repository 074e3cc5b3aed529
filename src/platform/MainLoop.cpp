#include "platform/MainLoop.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <limits>

#include "platform/Clock.h"
#include "platform/MainLoopSource.h"
#include "platform/TerminationSignals.h"

namespace platform {

namespace {

int64 now() {
    return Clock::monotonicNanoseconds();
}

// The shorter of two waits, where a negative wait is no limit.
int64 shorterWait(int64 first, int64 second) {
    if (first < 0) {
        return second;
    }
    if (second < 0) {
        return first;
    }
    return std::min(first, second);
}

} // namespace

MainLoop::Activity::Activity(MainLoop& loop, const std::string& description)
    : loop(loop), description(description), what(nullptr), name(nullptr) {
    begin();
}

MainLoop::Activity::Activity(MainLoop& loop, const char* what, const char* name) : loop(loop), what(what), name(name) {
    begin();
}

void MainLoop::Activity::begin() {
    std::lock_guard<std::mutex> lock(loop.activityMutex);
    if (loop.activities.empty()) {
        loop.activitiesSince = Clock::systemMonotonicNanoseconds();
    }
    loop.activities.push_back(this);
}

std::string MainLoop::Activity::describe() const {
    return what != nullptr ? std::string(what) + " (" + name + ")" : description;
}

MainLoop::Activity::~Activity() {
    std::lock_guard<std::mutex> lock(loop.activityMutex);
    loop.activities.pop_back();
    if (loop.activities.empty()) {
        loop.activitiesSince = 0;
    }
}

MainLoop::MainLoop()
    : loopThread(std::this_thread::get_id()), wakeDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), lastTimerId(0),
      stopRequested(false), finished(false), advancesVirtualTimeWhenIdle(false),
      endDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), endRequested(false), passes(0), waiting(false),
      activitiesSince(0), passDepth(0) {
}

MainLoop::~MainLoop() {
    if (wakeDescriptor >= 0) {
        close(wakeDescriptor);
    }
    if (endDescriptor >= 0) {
        close(endDescriptor);
    }
}

MainLoop& MainLoop::getMain() {
    static MainLoop mainLoop;
    return mainLoop;
}

bool MainLoop::isLoopThread() const {
    return std::this_thread::get_id() == loopThread;
}

bool MainLoop::post(const Task& task) {
    return addTimer(0, task) != 0;
}

MainLoop::TimerId MainLoop::addTimer(int64 delayNanoseconds, const Task& task) {
    const int64 start = now();
    const int64 delay = std::max<int64>(delayNanoseconds, 0);
    const int64 due =
        delay > std::numeric_limits<int64>::max() - start ? std::numeric_limits<int64>::max() : start + delay;
    TimerId id;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (finished) {
            return 0;
        }
        id = ++lastTimerId;
        const Key key(due, id);
        timers.emplace(key, task);
        timerKeys.emplace(id, key);
    }
    wake();
    return id;
}

bool MainLoop::cancelTimer(TimerId id) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::map<TimerId, Key>::iterator found = timerKeys.find(id);
    if (found == timerKeys.end()) {
        return false;
    }
    timers.erase(found->second);
    timerKeys.erase(found);
    return true;
}

void MainLoop::addSource(MainLoopSource* source) {
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
        sources.push_back(source);
    }
}

void MainLoop::removeSource(MainLoopSource* source) {
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

void MainLoop::setAdvancesVirtualTimeWhenIdle(bool advances) {
    advancesVirtualTimeWhenIdle = advances;
}

void MainLoop::run() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopRequested = false;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopRequested) {
                stopRequested = false;
                return;
            }
        }
        iterate(-1);
    }
}

void MainLoop::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopRequested = true;
    }
    wake();
}

void MainLoop::finish() {
    std::map<Key, Task> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        dropped.swap(timers);
        timerKeys.clear();
    }
    // The dropped tasks are destroyed here, outside the lock: what they hold may post in its destructor.
}

void MainLoop::requestEnd() {
    endRequested.store(true);
    // Never read: the descriptor stays readable for every wait from now on.
    const uint64_t one = 1;
    ssize_t written = write(endDescriptor, &one, sizeof one);
    (void)written;
}

bool MainLoop::isEndRequested() const {
    return endRequested.load();
}

int MainLoop::getEndRequestDescriptor() const {
    return endDescriptor;
}

uint64 MainLoop::getPassCount() const {
    return passes.load();
}

bool MainLoop::isWaiting() const {
    return waiting.load();
}

std::string MainLoop::describeActivities(int64& since) const {
    std::lock_guard<std::mutex> lock(activityMutex);
    std::string description;
    for (const Activity* activity : activities) {
        description += (description.empty() ? "" : ", then ") + activity->describe();
    }
    since = activitiesSince;
    return description;
}

bool MainLoop::isFinished() const {
    std::lock_guard<std::mutex> lock(mutex);
    return finished;
}

void MainLoop::runUntilIdle() {
    while (iterate(0)) {
    }
}

bool MainLoop::runUntil(const std::function<bool()>& done, int64 timeoutNanoseconds) {
    // The time-out guards against waiting forever, so it is measured on the system's clock even when the
    // clock is virtual: virtual time that nothing advances would never let it expire.
    const int64 deadline = Clock::systemMonotonicNanoseconds() + timeoutNanoseconds;
    while (!done()) {
        const int64 remaining = deadline - Clock::systemMonotonicNanoseconds();
        if (remaining <= 0) {
            return done();
        }
        iterate(remaining);
    }
    return true;
}

bool MainLoop::iterate(int64 maxWaitNanoseconds) {
    ++passes;
    std::vector<Task> due = takeDueTasks(now());
    if (due.empty() && maxWaitNanoseconds != 0) {
        wait(shorterWait(maxWaitNanoseconds, nanosecondsUntilNextTimer(now())));
        due = takeDueTasks(now());
        runTasks(due);
    } else {
        // What was due when the pass began runs before the sources dispatch, so a task that came due before a
        // frame never waits behind the next one.
        runTasks(due);
        wait(0);
    }
    return !due.empty();
}

void MainLoop::runTasks(const std::vector<Task>& tasks) {
    // The tasks are already off the queue: one that throws must not take the
    // rest of the pass with it. Its exception leaves once they have all run.
    std::exception_ptr failure;
    for (const Task& task : tasks) {
        try {
            task();
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::vector<MainLoop::Task> MainLoop::takeDueTasks(int64 time) {
    std::vector<Task> due;
    std::lock_guard<std::mutex> lock(mutex);
    while (!timers.empty() && timers.begin()->first.first <= time) {
        due.push_back(std::move(timers.begin()->second));
        timerKeys.erase(timers.begin()->first.second);
        timers.erase(timers.begin());
    }
    return due;
}

int64 MainLoop::nanosecondsUntilNextTimer(int64 time) {
    std::lock_guard<std::mutex> lock(mutex);
    if (timers.empty()) {
        return -1;
    }
    const int64 remaining = timers.begin()->first.first - time;
    if (remaining > 0 && Clock::isVirtual()) {
        return -1; // virtual time does not pass while the loop sleeps: whatever advances it wakes the loop
    }
    return std::max<int64>(remaining, 0);
}

bool MainLoop::nextVirtualTimer(int64& due) {
    if (!Clock::isVirtual()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (timers.empty() || timers.begin()->first.first <= now()) {
        return false;
    }
    due = timers.begin()->first.first;
    return true;
}

struct MainLoop::PassBuffers {
    std::vector<MainLoopSource*> sources;
    std::vector<std::vector<pollfd>> wanted; // each source's descriptors, given back with the events that arrived
    std::vector<pollfd> descriptors;
};

// Sleeps until the wake descriptor, a source's descriptor or the time limit ends it, then lets the sources dispatch.
void MainLoop::wait(int64 maxWaitNanoseconds) {
    if (passDepth == passBuffers.size()) {
        passBuffers.emplace_back(new PassBuffers());
    }
    PassBuffers& buffers = *passBuffers[passDepth];
    struct DepthScope {
        size_t& depth;
        explicit DepthScope(size_t& depth) : depth(depth) { ++depth; }
        ~DepthScope() { --depth; }
    } const depthScope(passDepth);

    std::vector<MainLoopSource*>& current = buffers.sources;
    current.assign(sources.begin(), sources.end());
    if (buffers.wanted.size() < current.size()) {
        buffers.wanted.resize(current.size());
    }
    std::vector<pollfd>& descriptors = buffers.descriptors;
    descriptors.clear();
    descriptors.push_back({wakeDescriptor, POLLIN, 0});
    int64 waitNanoseconds = maxWaitNanoseconds;
    for (size_t i = 0; i < current.size(); ++i) {
        std::vector<pollfd>& wanted = buffers.wanted[i];
        wanted.clear();
        waitNanoseconds = shorterWait(waitNanoseconds, current[i]->prepare(wanted));
        descriptors.insert(descriptors.end(), wanted.begin(), wanted.end());
    }
    int timeoutMilliseconds = -1;
    if (waitNanoseconds >= 0) {
        // Round up, so that a timer is never woken for just before it is due.
        const int64 milliseconds = (waitNanoseconds + 999999) / 1000000;
        timeoutMilliseconds = static_cast<int>(std::min<int64>(milliseconds, std::numeric_limits<int>::max()));
    }
    // Waiting for a virtual timer that nothing advances the clock towards would be waiting forever. While
    // nothing else happens, the clock follows the system's for as long as the timer is ahead, then is put on the
    // timer's due time exactly: the calls still run in order and at their virtual times, and an idle program
    // sleeps as it would in a window rather than spinning through its timers.
    int64 idleTimerDue = 0;
    bool advancesClock = advancesVirtualTimeWhenIdle && waitNanoseconds != 0 && nextVirtualTimer(idleTimerDue);
    if (advancesClock) {
        const int64 milliseconds = (idleTimerDue - Clock::monotonicNanoseconds() + 999999) / 1000000;
        const int64 limit = timeoutMilliseconds < 0 ? std::numeric_limits<int>::max() : timeoutMilliseconds;
        // A shorter limit (a caller's time-out) ends the wait before the timer is due: the clock stays then.
        advancesClock = milliseconds <= limit;
        timeoutMilliseconds = static_cast<int>(std::min<int64>(milliseconds, limit));
    }
    int ready;
    waiting.store(timeoutMilliseconds != 0);
    // The ending signals, held back from this thread while it works, reach it while it waits: one it sent itself
    // in a pass is handled now.
    const sigset_t waitMask = TerminationSignals::maskWhileWaiting();
    const timespec timeout = {timeoutMilliseconds / 1000, (timeoutMilliseconds % 1000) * 1000000L};
    do {
        ready = ppoll(descriptors.data(), descriptors.size(), timeoutMilliseconds < 0 ? nullptr : &timeout, &waitMask);
    } while (ready < 0 && errno == EINTR);
    waiting.store(false);
    ++passes; // back from a sleep: a watcher must not take the time slept for time spent busy
    if (advancesClock && ready == 0) {
        Clock::advance(idleTimerDue - Clock::monotonicNanoseconds());
    }
    if (ready > 0 && (descriptors[0].revents & POLLIN) != 0) {
        uint64_t count;
        while (read(wakeDescriptor, &count, sizeof count) > 0) {
        }
    }
    size_t answered = 1;
    for (size_t i = 0; i < current.size(); ++i) {
        std::vector<pollfd>& wanted = buffers.wanted[i];
        for (pollfd& descriptor : wanted) {
            descriptor.revents = descriptors[answered++].revents;
        }
    }
    for (size_t i = 0; i < current.size(); ++i) {
        if (std::find(sources.begin(), sources.end(), current[i]) == sources.end()) {
            continue; // removed while an earlier source dispatched
        }
        current[i]->dispatch(buffers.wanted[i]);
    }
}

void MainLoop::wake() {
    const uint64_t one = 1;
    // A full counter still wakes the loop, so a failed write needs no handling.
    ssize_t written = write(wakeDescriptor, &one, sizeof one);
    (void)written;
}

} // namespace platform
