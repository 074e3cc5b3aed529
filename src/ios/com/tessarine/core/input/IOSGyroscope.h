#ifndef IOS_COM_TESSARINE_CORE_INPUT_IOSGYROSCOPE_H
#define IOS_COM_TESSARINE_CORE_INPUT_IOSGYROSCOPE_H

#include <memory>

#include "com/tessarine/core/framework/ApplicationListener.h"
#include "com/tessarine/core/input/AbstractGyroscope.h"
#include "com/tessarine/core/util/Timer.h"
#include "platform/SimulatedAttitude.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class IOSGyroscope
 The platform's gyroscope. This machine has no motion sensor: the attitude
 comes from the simulation file through getSimulatedAttitude (zeros until
 the first). While running, the gyroscope listens to the application and
 polls on its tick: once a timer of the application's timer class has
 counted the update interval, the attitude goes to the listeners in degrees
 (x pitch, y roll, z yaw), so at most one event per frame. It must be
 stopped before it is destroyed. Main thread only.
*/
class IOSGyroscope : public ::com::tessarine::core::input::AbstractGyroscope,
                     public ::com::tessarine::core::framework::ApplicationListener {
    QPLX_CLASS_OBJECT
public:
    IOSGyroscope();
    ~IOSGyroscope() override;

    /*!
     Throws IllegalStateException "Trying to start an already started gyroscope." when already started. An
     update interval of 0 becomes the application's frame interval first.
    */
    void start() override;
    /*! Throws IllegalStateException "Trying to stop a non running gyroscope." when not started. */
    void stop() override;
    bool isRunning() override;
    /*!
     Stores a new interval, which the polling uses from the next tick; the same
     interval again changes nothing. A zero, negative or non-finite interval is
     kept as given but polled at the frame period.
    */
    void setUpdateInterval(float32 seconds) override;

    /*! Polls, while running. */
    void applicationTick(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;
    // The other notices do nothing.
    void applicationLaunched(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationFinished(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationDeactivating(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationSuspended(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;
    void
    applicationActivatingFromSuspension(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivated(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationEvent(const ::com::tessarine::core::framework::SPApplicationEvent& event) override;

    /*! Where the simulation file's attitude enters. */
    platform::SimulatedAttitude& getSimulatedAttitude();

private:
    bool running;
    platform::SimulatedAttitude attitude;
    std::shared_ptr<::com::tessarine::core::util::Timer> pollTimer;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
