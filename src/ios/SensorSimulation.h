#ifndef IOS_SENSORSIMULATION_H
#define IOS_SENSORSIMULATION_H

#include <functional>
#include <memory>

#include "ios/FrameScript.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {
class Application;
} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

namespace ios {

/*!
 @class SensorSimulation
 The simulation file's sources for the sensors this machine lacks, each
 reaching the platform object of the running application:

     F accel X Y Z                          the accelerometer's sample, in g
     F attitude PITCH ROLL YAW              the gyroscope's attitude, in radians
     F fix LAT LON ALT SPEED HACC VACC [EPOCH]  a position fix (EPOCH: seconds since 1970, now when left out)
     F locerror CODE TEXT...                a failure of the location service
     F heading TRUE MAG ACC                 a compass heading, in degrees
     F compass on|off                       whether there is a compass (off at start)

 Every number must be finite: a line with NaN or infinity is refused (the
 FrameScript warns). Fixes, failures and headings that come while their
 manager is stopped are dropped with a DEBUG line. Main thread only.
*/
class SensorSimulation {
public:
    typedef std::function<std::shared_ptr<::com::tessarine::core::framework::Application>()> ApplicationGetter;

    /*! Adds the six sources to script; application answers the running application (null when there is none). */
    static void addSources(FrameScript& script, const ApplicationGetter& application);
};

} // namespace ios

#endif
