#include "platform/SimulatedAccelerometer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Whole microseconds, rounded down: the interval is a float in seconds (1/30 is a little over 33333333 ns), and a
// delay a few nanoseconds longer than two 1/60 s frames would make each push wait for a third frame.
int64 toNanoseconds(float64 seconds) {
    const int64 nanoseconds = static_cast<int64>(std::floor(seconds * 1e6)) * 1000;
    return std::max(nanoseconds, SimulatedAccelerometer::MINIMUM_INTERVAL_NANOSECONDS);
}

} // namespace

SimulatedAccelerometer::SimulatedAccelerometer(MainLoop& loop)
    : loop(loop), timer(0), intervalNanoseconds(0), hasSample(false), x(0.0), y(0.0), z(0.0) {
}

SimulatedAccelerometer::~SimulatedAccelerometer() {
    stop();
}

void SimulatedAccelerometer::setSample(float64 x, float64 y, float64 z) {
    this->x = x;
    this->y = y;
    this->z = z;
    hasSample = true;
}

void SimulatedAccelerometer::start(float64 intervalSeconds, const SampleHandler& handler) {
    stop();
    this->handler = handler;
    intervalNanoseconds = toNanoseconds(intervalSeconds);
    schedule();
}

void SimulatedAccelerometer::setInterval(float64 intervalSeconds) {
    intervalNanoseconds = toNanoseconds(intervalSeconds);
    if (timer != 0) {
        loop.cancelTimer(timer);
        schedule();
    }
}

void SimulatedAccelerometer::stop() {
    if (timer != 0) {
        loop.cancelTimer(timer);
        timer = 0;
    }
    handler = nullptr;
}

bool SimulatedAccelerometer::isRunning() const {
    return timer != 0;
}

void SimulatedAccelerometer::schedule() {
    timer = loop.addTimer(intervalNanoseconds, [this]() { push(); });
}

void SimulatedAccelerometer::push() {
    // The next push is scheduled first: the handler may stop this sensor or change its interval.
    schedule();
    if (hasSample) {
        const SampleHandler current = handler;
        current(x, y, z);
    }
}

} // namespace platform
