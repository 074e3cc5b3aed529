#ifndef PLATFORM_SIMULATEDACCELEROMETER_H
#define PLATFORM_SIMULATEDACCELEROMETER_H

#include <functional>

#include "platform/MainLoop.h"
#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class SimulatedAccelerometer
 The acceleration sensor of a machine without one: the simulation file sets
 the current sample (in g), and while started the sensor pushes the latest
 sample to its handler once every interval on the main loop's timers, as a
 device's sensor does, so on platform::Clock's time (virtual in headless
 runs). Nothing is pushed before the first sample. Main thread only.
*/
class SimulatedAccelerometer {
public:
    typedef std::function<void(float64 x, float64 y, float64 z)> SampleHandler;

    /*! The shortest interval between pushes, whatever is asked: a sensor has a top rate too. */
    static constexpr int64 MINIMUM_INTERVAL_NANOSECONDS = 1000000;

    explicit SimulatedAccelerometer(MainLoop& loop);
    ~SimulatedAccelerometer();

    SimulatedAccelerometer(const SimulatedAccelerometer&) = delete;
    SimulatedAccelerometer& operator=(const SimulatedAccelerometer&) = delete;

    /*! The sample pushed from now on. */
    void setSample(float64 x, float64 y, float64 z);

    /*!
     Pushes to handler every intervalSeconds (a positive finite number; the
     caller picks one for anything else) from now on, the first push one
     interval from now.
    */
    void start(float64 intervalSeconds, const SampleHandler& handler);
    /*! The next push comes intervalSeconds after the last one was scheduled from now. */
    void setInterval(float64 intervalSeconds);
    void stop();
    bool isRunning() const;

private:
    void schedule();
    void push();

    MainLoop& loop;
    SampleHandler handler;
    MainLoop::TimerId timer;
    int64 intervalNanoseconds;
    bool hasSample;
    float64 x;
    float64 y;
    float64 z;
};

} // namespace platform

#endif
