#ifndef IOS_COM_TESSARINE_CORE_INPUT_IOSGYROSCOPE_H
#define IOS_COM_TESSARINE_CORE_INPUT_IOSGYROSCOPE_H

#include "com/tessarine/core/input/AbstractGyroscope.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class IOSGyroscope
 The platform's gyroscope. This build reads no motion sensor, so it is
 inert: it starts and stops as a sensor does, but never has a reading to
 report.
*/
class IOSGyroscope : public ::com::tessarine::core::input::AbstractGyroscope {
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
    /*! Stores a new interval; the same interval again changes nothing. */
    void setUpdateInterval(float32 seconds) override;

private:
    bool running;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
