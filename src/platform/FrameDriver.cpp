/*
 * Paces a callback from the main loop: start registers the driver as a source, prepare tells the
 * loop how long to wait, and dispatch runs one frame. Both clock modes draw their frame lengths
 * from takeFrameStep, whose carried remainder start clears, so each run is paced afresh.
 */
#include "platform/FrameDriver.h"

#include "platform/Clock.h"
#include "platform/MainLoop.h"

namespace platform {

namespace {

const int64 nanosecondsPerSecond = 1000000000LL;

} // namespace

FrameDriver::FrameDriver(MainLoop& loop)
    : loop(loop), frameInterval(1), running(false), stepRemainder(0), nextFrameTime(0) {
}

FrameDriver::~FrameDriver() {
    stop();
}

void FrameDriver::setFrameCallback(const FrameCallback& frameCallback) {
    callback = frameCallback;
}

void FrameDriver::setFrameInterval(uint32 refreshesPerFrame) {
    frameInterval = refreshesPerFrame == 0 ? 1 : refreshesPerFrame;
}

uint32 FrameDriver::getFrameInterval() const {
    return frameInterval;
}

void FrameDriver::start() {
    if (running) {
        return;
    }
    running = true;
    stepRemainder = 0;
    // On virtual time the first frame's own step moves the clock; only real time needs a due time.
    nextFrameTime = Clock::isVirtual() ? 0 : Clock::monotonicNanoseconds() + takeFrameStep();
    loop.addSource(this);
}

void FrameDriver::stop() {
    if (!running) {
        return;
    }
    running = false;
    loop.removeSource(this);
}

bool FrameDriver::isRunning() const {
    return running;
}

int64 FrameDriver::prepare(std::vector<pollfd>&) {
    if (!running) {
        return -1;
    }
    if (Clock::isVirtual()) {
        return 0; // back to back
    }
    // An overdue frame gives 0, since a negative result is what a stopped driver answers.
    const int64 remaining = nextFrameTime - Clock::monotonicNanoseconds();
    return remaining > 0 ? remaining : 0;
}

void FrameDriver::dispatch(const std::vector<pollfd>&) {
    if (!running) {
        return;
    }
    if (Clock::isVirtual()) {
        Clock::advance(takeFrameStep());
    } else {
        const int64 now = Clock::monotonicNanoseconds();
        if (now < nextFrameTime) {
            return;
        }
        // The schedule is settled before the callback runs, so a callback that stops and restarts
        // the driver keeps the due time start gave it. Due at 100 ms but run at 140, one 16.7 ms
        // step gives 116.7, still past, so the next is due at 156.7.
        nextFrameTime += takeFrameStep();
        if (nextFrameTime <= now) {
            nextFrameTime = now + takeFrameStep(); // too late for the refreshes in between: skip them
        }
    }
    if (callback) {
        // A copy, so that the callback may replace itself.
        const FrameCallback current = callback;
        current();
    }
}

int64 FrameDriver::takeFrameStep() {
    // At interval 1 the steps are 16666666, 16666667 and 16666667 ns with remainders 40, 20 and 0:
    // exactly 50 ms in three frames. Even the largest uint32 interval fits in int64 here.
    const int64 scaled = stepRemainder + static_cast<int64>(frameInterval) * nanosecondsPerSecond;
    stepRemainder = scaled % refreshesPerSecond;
    return scaled / refreshesPerSecond;
}

} // namespace platform
