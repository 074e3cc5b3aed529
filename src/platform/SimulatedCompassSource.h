#ifndef PLATFORM_SIMULATEDCOMPASSSOURCE_H
#define PLATFORM_SIMULATEDCOMPASSSOURCE_H

#include <functional>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class SimulatedCompassSource
 The magnetometer of a machine without one: whether there is a compass
 (none until the simulation file says so) and the headings come from the
 simulation file. Headings reach the handler only while started. Main
 thread only.
*/
class SimulatedCompassSource {
public:
    /*! Degrees from true north, from magnetic north, and how far either may be off. */
    typedef std::function<void(float64 trueHeading, float64 magneticHeading, float64 accuracy)> HeadingHandler;

    SimulatedCompassSource();
    ~SimulatedCompassSource();

    SimulatedCompassSource(const SimulatedCompassSource&) = delete;
    SimulatedCompassSource& operator=(const SimulatedCompassSource&) = delete;

    void setAvailable(bool available);
    /*! False until setAvailable(true). */
    bool isAvailable() const;

    /*! Headings go to handler from now on, until stop. */
    void start(const HeadingHandler& handler);
    void stop();
    bool isRunning() const;

    /*! Hands the heading to the handler and answers true; answers false, and drops it, when stopped. */
    bool deliverHeading(float64 trueHeading, float64 magneticHeading, float64 accuracy);

private:
    HeadingHandler handler;
    bool available;
    bool running;
};

} // namespace platform

#endif
