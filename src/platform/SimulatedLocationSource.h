#ifndef PLATFORM_SIMULATEDLOCATIONSOURCE_H
#define PLATFORM_SIMULATEDLOCATIONSOURCE_H

#include <functional>
#include <string>
#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class SimulatedLocationSource
 The position receiver of a machine without one: fixes and failures come
 from the simulation file instead of satellites. It hands them to its
 handlers only while started. Main thread only.
*/
class SimulatedLocationSource {
public:
    /*! One fix as a receiver reports it; a negative accuracy marks a value it could not measure. */
    struct Fix {
        float64 latitude;
        float64 longitude;
        float64 altitude;
        float64 speed;
        float64 horizontalAccuracy;
        float64 verticalAccuracy;
        float64 secondsSince1970;
    };
    typedef std::function<void(const Fix&)> FixHandler;
    typedef std::function<void(int32 code, const std::string& text)> ErrorHandler;

    SimulatedLocationSource();
    ~SimulatedLocationSource();

    SimulatedLocationSource(const SimulatedLocationSource&) = delete;
    SimulatedLocationSource& operator=(const SimulatedLocationSource&) = delete;

    /*! Fixes and failures go to these handlers from now on, until stop. */
    void start(const FixHandler& fixHandler, const ErrorHandler& errorHandler);
    /*! Fixes and failures are dropped from now on. */
    void stop();
    bool isRunning() const;

    /*! Hands fix to the fix handler and answers true; answers false, and drops it, when stopped. */
    bool deliverFix(const Fix& fix);
    /*! Hands the failure to the error handler and answers true; answers false, and drops it, when stopped. */
    bool deliverError(int32 code, const std::string& text);

    /*!
     The fix of the words LAT LON ALT SPEED HACC VACC [EPOCH] (EPOCH in seconds
     since 1970, the current time when left out). Throws std::invalid_argument
     naming the word for a count other than 6 or 7 or a word that is no finite
     number.
    */
    static Fix parseFix(const std::vector<std::string>& words);

private:
    FixHandler fixHandler;
    ErrorHandler errorHandler;
    bool running;
};

} // namespace platform

#endif
