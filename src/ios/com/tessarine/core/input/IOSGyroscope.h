#ifndef IOS_COM_TESSARINE_CORE_INPUT_IOSGYROSCOPE_H
#define IOS_COM_TESSARINE_CORE_INPUT_IOSGYROSCOPE_H

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/input/Gyroscope.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class IOSGyroscope
 The platform's rotation source. This build reads no motion sensor yet,
 so it is inert: it never has a reading to report. It exists so that the
 application has its full set of platform objects; the readings come with the
 motion sensors.
*/
class IOSGyroscope : public ::com::tessarine::core::Object, public ::com::tessarine::core::input::Gyroscope {
    QPLX_CLASS_OBJECT
public:
    IOSGyroscope();
    ~IOSGyroscope() override;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
